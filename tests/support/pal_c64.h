// A PAL C64 as far as the viewer meets it: 64 KB of RAM behind the processor
// port's I/O switch, and a VIC-II reduced to its timing: the raster counter and
// raster interrupt, the bus taken on bad lines and for sprite fetches (reads
// wait, writes go on), and sprite DMA with its pointer fetches from the screen
// matrix shown at that cycle. The CIAs are silent. ROM areas hold no ROM: a
// read from one while it is switched in throws, since the viewer never does it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "support/cpu6502.h"

namespace morvalen::testing {

class PalC64 final : public Bus {
public:
    static constexpr int CyclesPerLine = 63;
    static constexpr int LinesPerFrame = 312;

    PalC64();

    std::uint8_t Read(std::uint16_t address) override;
    void Write(std::uint16_t address, std::uint8_t value) override;
    bool IrqLine() const override { return irqLine_; }

    // Raster position of the next bus cycle; cycles count 1..63 within a line.
    long Cycle() const { return cycle_; }
    int Line() const { return static_cast<int>(cycle_ / CyclesPerLine % LinesPerFrame); }
    int CycleInLine() const { return static_cast<int>(cycle_ % CyclesPerLine) + 1; }
    long Frame() const { return cycle_ / (CyclesPerLine * LinesPerFrame); }
    // Lets time pass before the program starts, to vary its phase.
    void Idle(int cycles);

    std::array<std::uint8_t, 65536> ram{};

    // Every write to the processor port, to I/O while it is switched in, and
    // to the hardware vectors, with the raster line it happened on.
    struct Store {
        std::uint16_t address;
        std::uint8_t value;
        int line;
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
    std::uint8_t ReadIo(std::uint16_t address) const;
    void WriteIo(std::uint16_t address, std::uint8_t value);
    void CompareRaster();
    void FetchPointer(int sprite, int shownLine);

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
};

}  // namespace morvalen::testing
