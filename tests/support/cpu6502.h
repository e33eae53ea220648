// A small 6502 for running C64 code in tests. It knows the instructions the
// viewers use and throws on any other. Every clock cycle is one bus access, as
// on the real chip (internal cycles are dummy reads), so a bus that counts
// accesses counts cycles, and one that holds reads back can model the VIC-II
// taking the bus. An interrupt is taken after an instruction when the IRQ line
// was active, with I clear, on that instruction's last-but-one cycle.
#pragma once

#include <cstdint>

namespace morvalen::testing {

class Bus {
public:
    virtual std::uint8_t Read(std::uint16_t address) = 0;              // one cycle
    virtual void Write(std::uint16_t address, std::uint8_t value) = 0;  // one cycle
    virtual bool IrqLine() const = 0;  // level during the cycle just done

protected:
    ~Bus() = default;
};

class Cpu6502 {
public:
    explicit Cpu6502(Bus& bus) : bus_(bus) {}

    // Runs one instruction, or the interrupt sequence when one is due.
    void Step();

    std::uint16_t pc = 0;
    std::uint8_t a = 0;
    std::uint8_t x = 0;
    std::uint8_t y = 0;
    std::uint8_t s = 0xFF;
    std::uint8_t p = 0x20;  // NV-BDIZC

private:
    std::uint8_t Read(std::uint16_t address);
    void Write(std::uint16_t address, std::uint8_t value);
    std::uint8_t Fetch() { return Read(pc++); }
    std::uint16_t FetchAddress();
    void Push(std::uint8_t value) { Write(static_cast<std::uint16_t>(0x100 | s--), value); }
    std::uint8_t Pull() { return Read(static_cast<std::uint16_t>(0x100 | ++s)); }
    std::uint8_t SetNZ(std::uint8_t value);
    void Compare(std::uint8_t reg, std::uint8_t value);
    void Branch(bool taken);
    void Interrupt();

    Bus& bus_;
    bool pollNow_ = false;      // IRQ seen on the cycle just done
    bool pollBefore_ = false;   // IRQ seen on the cycle before it
};

}  // namespace morvalen::testing
