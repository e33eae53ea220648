/*
 * Steps a C64 one clock cycle at a time, driven by memory accesses. Each access first does the
 * video chip's work for the cycle, then takes effect, then lets EndCycle move the timer and the
 * cycle count on. Read repeats that pair of steps while the video chip holds the bus, whereas
 * Write goes ahead at once. Along the way the model logs sprite pointer fetches with their frame
 * and line, and selected stores with their line and cycle.
 */
#include "support/c64_model.h"

#include <cstdio>
#include <stdexcept>

namespace morvalen::testing {

namespace {

constexpr std::uint16_t CpuPort = 0x0001;
constexpr int FirstBadLine = 0x30;
constexpr int LastBadLine = 0xF7;
constexpr int BadLineBusFirst = 12;   // bus taken 3 cycles before the 40 matrix reads
constexpr int BadLineBusLast = 54;
constexpr int SpriteCheckCycle = 55;  // Y compare turns DMA on
constexpr int Sprite0FetchCycle = 58;  // on a 63-cycle line; MC loads from MCBASE here
constexpr int SpriteBaseCycle = 16;   // MCBASE update, DMA off after row 20
constexpr int SpriteRowBytes = 3;
// 21 rows of 3 bytes: a sprite's counter reaches this after row 20 has been fetched.
constexpr int SpriteBlockEnd = 63;
constexpr int PalCyclesPerLine = 63;
constexpr std::uint16_t Cia1TimerLow = 0xDC04;
constexpr std::uint16_t Cia1TimerHigh = 0xDC05;
constexpr std::uint16_t Cia1ControlA = 0xDC0E;
constexpr std::uint8_t TimerRun = 0x01;
constexpr std::uint8_t TimerOneShot = 0x08;
constexpr std::uint8_t TimerLoad = 0x10;  // strobe: the latch goes into the counter

}  // namespace

// Absolute cycle offset, from cycle 1 of a line, of sprite n's pointer fetch
// for the line after it: sprites 0-2 at the end of the line, 3-7 early in the next.
int C64Model::PointerFetchCycle(int sprite) const {
    // A 65-cycle line moves sprite 0 from cycle 58 to 60. On 63 cycles sprite 3 gives 64, which is
    // cycle 1 of the next line.
    const int extra = timing_.cyclesPerLine - PalCyclesPerLine;
    return sprite < 3 ? Sprite0FetchCycle + extra + 2 * sprite : timing_.cyclesPerLine + 1 + 2 * (sprite - 3);
}

C64Model::C64Model(VicTiming timing) : timing_(timing) {
    ram[0] = 0x2F;
    ram[CpuPort] = 0x37;
    vic_[0x11] = 0x1B;  // as the KERNAL leaves it: text, display on, y scroll 3
    vic_[0x18] = 0x15;
}

void C64Model::Idle(int cycles) {
    for (int i = 0; i < cycles; ++i) {
        BeginCycle();
        EndCycle();
    }
}

// Needs bit 2 and at least one of the low two bits: $37 shows I/O, $34 shows RAM.
bool C64Model::IoVisible() const {
    const std::uint8_t port = ram[CpuPort];
    return (port & 0x04) != 0 && (port & 0x03) != 0;
}

// The VIC-II's work at the start of the current cycle.
void C64Model::BeginCycle() {
    const int line = Line();
    const int cycle = CycleInLine();
    if (cycle == 1 && line == 0) displayEnabledOn30_ = false;
    if (cycle == timing_.rasterIrqCycle) CompareRaster();
    if (line == FirstBadLine && (vic_[0x11] & 0x10) != 0) displayEnabledOn30_ = true;
    for (int sprite = 3; sprite < 8; ++sprite)
        if (cycle == PointerFetchCycle(sprite) - timing_.cyclesPerLine && dma_[sprite]) FetchPointer(sprite, line);
    if (cycle == SpriteBaseCycle) {
        for (int sprite = 0; sprite < 8; ++sprite) {
            if (!dma_[sprite]) continue;
            mcBase_[sprite] = mc_[sprite];
            if (mcBase_[sprite] == SpriteBlockEnd) dma_[sprite] = false;
        }
    }
    if (cycle == SpriteCheckCycle) {
        for (int sprite = 0; sprite < 8; ++sprite) {
            if ((vic_[0x15] >> sprite & 1) != 0 && vic_[1 + 2 * sprite] == (line & 0xFF) && !dma_[sprite]) {
                dma_[sprite] = true;
                mcBase_[sprite] = 0;
            }
        }
    }
    // Must follow the Y compare and precede sprite 0's fetch, so that a sprite just switched on
    // starts from row 0.
    if (cycle == PointerFetchCycle(0)) mc_ = mcBase_;
    for (int sprite = 0; sprite < 3; ++sprite)
        if (cycle == PointerFetchCycle(sprite) && dma_[sprite]) FetchPointer(sprite, (line + 1) % timing_.linesPerFrame);
}

void C64Model::EndCycle() {
    irqLine_ = (irqFlags_ & vic_[0x1A] & 0x0F) != 0;
    if ((timerControl_ & TimerRun) != 0) {
        // Zero lasts a full cycle before the reload, so a latch of 5 gives a period of 6 cycles.
        // One-shot mode stops with the latch value back in the counter.
        if (timer_ == 0) {
            timer_ = timerLatch_;
            if ((timerControl_ & TimerOneShot) != 0) timerControl_ &= static_cast<std::uint8_t>(~TimerRun);
        } else {
            --timer_;
        }
    }
    ++cycle_;
}

void C64Model::FetchPointer(int sprite, int shownLine) {
    // The port bits select the bank inverted: bits 11 mean bank 0. With $D018 at $15 the matrix is
    // then at $0400 and sprite 0's pointer at $07F8.
    const int bank = 3 - (cia2PortA_ & 0x03);
    const int matrix = bank * 0x4000 + (vic_[0x18] >> 4) * 0x400;
    const std::uint8_t pointer = ram[static_cast<std::size_t>(matrix + 0x3F8 + sprite)];
    long frame = Frame();
    if (shownLine < Line()) ++frame;
    fetches.push_back({frame, shownLine, sprite, pointer, mc_[sprite] / SpriteRowBytes});
    mc_[sprite] += SpriteRowBytes;
}

// BA low: the CPU may not read in this cycle.
bool C64Model::BusTaken() const {
    const int line = Line();
    const int cycle = CycleInLine();
    // Uses the current scroll value, so a store to $D011 can make or cancel a bad line midway.
    // Scroll 3 makes $33 the first one.
    const bool badLine = line >= FirstBadLine && line <= LastBadLine && displayEnabledOn30_ &&
                         (line & 7) == (vic_[0x11] & 7);
    if (badLine && cycle >= BadLineBusFirst && cycle <= BadLineBusLast) return true;
    for (int sprite = 0; sprite < 8; ++sprite) {
        if (!dma_[sprite]) continue;
        const int fetch = PointerFetchCycle(sprite);
        // The window runs from 3 cycles before the pointer fetch to the end of
        // the data fetch; for sprites 3-7 it may start in the previous line.
        for (int shift : {0, timing_.cyclesPerLine}) {
            const int at = cycle + shift;
            if (at >= fetch - 3 && at <= fetch + 1) return true;
        }
    }
    return false;
}

std::uint8_t C64Model::Read(std::uint16_t address) {
    BeginCycle();
    while (BusTaken()) {
        EndCycle();
        BeginCycle();
    }
    std::uint8_t value = 0;
    const std::uint8_t port = ram[CpuPort];
    // ROM contents are not modelled, so a read that the port maps to ROM throws instead of
    // returning the RAM beneath.
    const bool basic = address >= 0xA000 && address < 0xC000 && (port & 0x03) == 0x03;
    const bool kernal = address >= 0xE000 && (port & 0x02) != 0;
    const bool chars = address >= 0xD000 && address < 0xE000 && (port & 0x04) == 0 && (port & 0x03) != 0;
    if (basic || kernal || chars) {
        char text[40];
        std::snprintf(text, sizeof text, "read of ROM at $%04X", address);
        throw std::runtime_error(text);
    }
    if (address >= 0xD000 && address < 0xE000 && IoVisible())
        value = ReadIo(address);
    else
        value = ram[address];
    EndCycle();
    return value;
}

void C64Model::Write(std::uint16_t address, std::uint8_t value) {
    BeginCycle();
    const bool io = address >= 0xD000 && address < 0xE000 && IoVisible();
    // Logged before the store takes effect; a store to RAM under hidden I/O is not logged.
    if (address == CpuPort || io || address >= 0xFFFA)
        stores.push_back({address, value, Line(), CycleInLine()});
    if (io)
        WriteIo(address, value);
    else
        ram[address] = value;
    EndCycle();
}

std::uint8_t C64Model::ReadIo(std::uint16_t address) const {
    // The timer must be tested before the $D400 cut-off below, which answers 0 for other addresses
    // there except $DD00.
    if (address == Cia1TimerLow) return static_cast<std::uint8_t>(timer_ & 0xFF);
    if (address == Cia1TimerHigh) return static_cast<std::uint8_t>(timer_ >> 8);
    if (address >= 0xD400) return address == 0xDD00 ? cia2PortA_ : 0x00;
    const int reg = address & 0x3F;
    const int line = Line();
    if (reg == 0x11) return static_cast<std::uint8_t>((vic_[0x11] & 0x7F) | ((line >> 1) & 0x80));
    if (reg == 0x12) return static_cast<std::uint8_t>(line & 0xFF);
    if (reg == 0x19) return static_cast<std::uint8_t>(0x70 | irqFlags_ | (irqLine_ ? 0x80 : 0x00));
    return reg < 0x30 ? vic_[reg] : 0xFF;
}

void C64Model::WriteIo(std::uint16_t address, std::uint8_t value) {
    if (address == 0xDD00) cia2PortA_ = value;
    if (address == Cia1TimerLow) timerLatch_ = static_cast<std::uint16_t>((timerLatch_ & 0xFF00) | value);
    if (address == Cia1TimerHigh) timerLatch_ = static_cast<std::uint16_t>((timerLatch_ & 0x00FF) | value << 8);
    if (address == Cia1ControlA) {
        timerControl_ = static_cast<std::uint8_t>(value & ~TimerLoad);
        // The storing cycle's own EndCycle already counts if the run bit is set: a latch of 5
        // stands at 4 afterwards.
        if ((value & TimerLoad) != 0) timer_ = timerLatch_;
    }
    if (address >= 0xD400) return;
    const int reg = address & 0x3F;
    if (reg >= 0x30) return;
    if (reg == 0x19) {
        // Writing a 1 clears that flag; zeros leave flags alone.
        irqFlags_ = static_cast<std::uint8_t>(irqFlags_ & ~value & 0x0F);
        return;
    }
    vic_[reg] = value;
    if (reg == 0x11 || reg == 0x12) {
        rasterCompare_ = ((vic_[0x11] & 0x80) << 1) | vic_[0x12];
        // Compares at once, since this line's regular compare may have passed already. The flag is
        // set even when $D01A masks the interrupt.
        if (rasterCompare_ == Line()) irqFlags_ |= 0x01;
    }
}

void C64Model::CompareRaster() {
    if (Line() == rasterCompare_) irqFlags_ |= 0x01;
}

}  // namespace morvalen::testing
