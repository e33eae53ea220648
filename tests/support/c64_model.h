// A C64 as far as the viewers meet it: 64 KB of RAM behind the processor
// port's I/O switch; a VIC-II reduced to its timing: the raster counter and
// raster interrupt, the bus taken on bad lines and for sprite fetches (reads
// wait, writes go on), and sprite DMA with its pointer fetches from the screen
// matrix shown at that cycle; and CIA 1's timer A, counting system cycles. The
// other CIA functions are silent. ROM areas hold no ROM: a read from one while
// it is switched in throws, since the viewers never do it.
//
// The raster timing is a parameter. A line longer than PAL's 63 cycles has its
// extra idle cycles before sprite 0's pointer fetch, so sprites 0-2 fetch that
// much later in the line; sprites 3-7 keep their cycles at the line's start,
// and the end of a bad line leaves the CPU those cycles to run in.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "support/cpu6502.h"

namespace morvalen::testing {

struct VicTiming {
    const char* name;
    int cyclesPerLine;
    int linesPerFrame;
    // The cycle of a line on which its raster interrupt comes: one later on
    // the 65-cycle chips, as a cycle-exact emulator of them shows it.
    int rasterIrqCycle = 1;
    int FrameCycles() const { return cyclesPerLine * linesPerFrame; }
};

inline constexpr VicTiming PalTiming{"PAL 6569/8565", 63, 312};
inline constexpr VicTiming PalNTiming{"PAL-N 6572", 65, 312, 2};
inline constexpr VicTiming NtscTiming{"NTSC 6567R8", 65, 263, 2};
inline constexpr VicTiming OldNtscTiming{"early NTSC 6567R56A", 64, 262};
inline constexpr VicTiming AllTimings[] = {PalTiming, PalNTiming, NtscTiming, OldNtscTiming};

class C64Model final : public Bus {
public:
    explicit C64Model(VicTiming timing = PalTiming);

    std::uint8_t Read(std::uint16_t address) override;
    void Write(std::uint16_t address, std::uint8_t value) override;
    bool IrqLine() const override { return irqLine_; }

    const VicTiming& Timing() const { return timing_; }
    // Raster position of the next bus cycle; cycles count 1..cyclesPerLine within a line.
    long Cycle() const { return cycle_; }
    int Line() const { return static_cast<int>(cycle_ / timing_.cyclesPerLine % timing_.linesPerFrame); }
    int CycleInLine() const { return static_cast<int>(cycle_ % timing_.cyclesPerLine) + 1; }
    long Frame() const { return cycle_ / timing_.FrameCycles(); }
    // Lets time pass before the program starts, to vary its phase.
    void Idle(int cycles);

    std::array<std::uint8_t, 65536> ram{};

    // Every write to the processor port, to I/O while it is switched in, and
    // to the hardware vectors, with the raster position it happened at.
    struct Store {
        std::uint16_t address;
        std::uint8_t value;
        int line;
        int cycle = 0;  // 1..cyclesPerLine
    };
    std::vector<Store> stores;

    // One sprite line's pointer fetch: the raster line it is shown on, the
    // pointer read and the sprite data row (0..20) it starts at.
    struct SpriteFetch {
        long frame;
        int line;
        int sprite;
        std::uint8_t pointer;
        int row;
    };
    std::vector<SpriteFetch> fetches;

private:
    void BeginCycle();
    void EndCycle();
    bool BusTaken() const;
    bool IoVisible() const;
    int PointerFetchCycle(int sprite) const;
    std::uint8_t ReadIo(std::uint16_t address) const;
    void WriteIo(std::uint16_t address, std::uint8_t value);
    void CompareRaster();
    void FetchPointer(int sprite, int shownLine);

    VicTiming timing_;
    long cycle_ = 0;
    std::array<std::uint8_t, 0x30> vic_{};
    int rasterCompare_ = 0;
    std::uint8_t irqFlags_ = 0;
    std::uint8_t cia2PortA_ = 0x03;
    bool irqLine_ = false;
    bool displayEnabledOn30_ = false;
    std::array<bool, 8> dma_{};
    std::array<int, 8> mc_{};
    std::array<int, 8> mcBase_{};
    // CIA 1 timer A: the latch, the counter and the control register.
    std::uint16_t timerLatch_ = 0xFFFF;
    std::uint16_t timer_ = 0xFFFF;
    std::uint8_t timerControl_ = 0;
};

}  // namespace morvalen::testing
