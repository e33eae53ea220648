#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "core/workspace.h"
#include "output/viewer/viewer_any_labels.h"
#include "output/viewer/viewer_labels.h"
#include "output/viewer/viewer_program.h"
#include "support/c64_model.h"
#include "support/cpu6502.h"

namespace morvalen {
namespace {

using testing::AllTimings;
using testing::C64Model;
using testing::Cpu6502;
using testing::VicTiming;

// A viewer as the tests meet it: its block, load address first, and the
// addresses its assembler exports.
struct Viewer {
    const char* name;
    std::span<const std::uint8_t> block;
    int load;
    int entry;
    int idle;
    int frame;
    int frameReturn;  // the instruction after the JSR to the frame routine
    int frameEnd;
    int colour;

    std::uint8_t Byte(int address) const { return block[static_cast<std::size_t>(address - load + 2)]; }
};

const Viewer& PalViewer() {
    namespace l = viewer_labels;
    static const Viewer viewer{"PAL viewer", ViewerProgramImage(), l::load, l::entry, l::idle,
                               l::frame, l::frame_return, l::frame_end, l::colour};
    return viewer;
}

constexpr std::uint8_t InitialSpriteColor = 12;

const Viewer& AnyViewer() {
    namespace l = viewer_any_labels;
    static const auto block = AnyViewerProgram(InitialSpriteColor);
    static const Viewer viewer{"viewer for any C64", block, l::load, l::entry, l::idle,
                               l::frame, l::frame_return, l::frame_end, l::colour};
    return viewer;
}

constexpr int LoadAddress = viewer_labels::load;
constexpr int Entry = viewer_labels::entry;
constexpr int IdleLoop = viewer_labels::idle;
constexpr int FrameEnd = viewer_labels::frame_end;

std::uint8_t ViewerByte(int address) { return PalViewer().Byte(address); }

// ---- the block against its byte map --------------------------------------------

struct MapRow {
    const char* what;
    int address;
    std::vector<std::uint8_t> bytes;
};

TEST(ViewerBlock, MatchesTheByteMap) {
    const auto block = ViewerProgramImage();
    EXPECT_EQ(block[0], 0x00);
    EXPECT_EQ(block[1], 0x08);

    const std::string name = "morvalen hires";
    const MapRow rows[] = {
        {"BASIC line 10 SYS2062 and the end of the program", 0x0800,
         {0x00, 0x0C, 0x08, 0x0A, 0x00, 0x9E, 0x32, 0x30, 0x36, 0x32, 0x00, 0x00, 0x00, 0x00}},
        {"entry jumps to the start-up code", Entry, {0x4C, 0x25, 0x08}},
        {"name text", 0x0811, std::vector<std::uint8_t>(name.begin(), name.end())},
        {"zero, RTI, zero, save places", 0x081F, {0x00, 0x40, 0x00, 0x00, 0x00, 0x00}},
        {"start-up masks interrupts first", 0x0825, {0x78}},
        {"idle loop jumps to itself", IdleLoop, {0x4C, 0xB1, 0x08}},
        {"first raster handler saves A", 0x08B4, {0x8D, 0x22, 0x08}},
        {"second raster handler drops a frame", 0x08DF, {0x9A}},
        {"sprite colour load, initial value 12", 0x0A0F, {0xA9, 0x0C}},
        {"frame routine ends", FrameEnd, {0x60}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        for (std::size_t i = 0; i < row.bytes.size(); ++i)
            EXPECT_EQ(ViewerByte(row.address + static_cast<int>(i)), row.bytes[i]) << "at " << std::hex << row.address + i;
    }
    EXPECT_EQ(ViewerSpriteColorOffset, 0x0A10 - LoadAddress + 2);

    const std::pair<int, int> unused[] = {{0x091B, 0x0A00}, {0x0DA7, 0x0E00}};
    for (const auto& [from, to] : unused)
        for (int address = from; address < to; ++address) EXPECT_EQ(ViewerByte(address), 0) << std::hex << address;
}

// ---- the band table, read back from the frame routine's code --------------------

struct Band {
    int firstWait;
    int y;
    int secondWait;
    int delay;  // cycles between the second wait and the $d018 store
    int memory;
};

// Bands 1..9; band 0 is set up at frame start.
constexpr Band BandTable[] = {
    {0x36, 0x47, 0x47, 0, 0x18}, {0x49, 0x5C, 0x5C, 0, 0x08}, {0x5E, 0x71, 0x71, 0, 0x18},
    {0x74, 0x86, 0x86, 0, 0x08}, {0x88, 0x9B, 0x9A, 34, 0x18}, {0x9E, 0xB0, 0xB0, 0, 0x08},
    {0xB2, 0xC5, 0xC5, 0, 0x18}, {0xC7, 0xDA, 0xDA, 0, 0x08}, {0xDC, 0xEF, 0xEF, 0, 0x18},
};

// What the frame routine does, in order: raster waits, stores and delays.
struct Action {
    enum Kind { Wait, Store, Delay } kind;
    int address = 0;  // stores
    int value = 0;    // wait line, stored value or cycles of delay
};

std::vector<Action> DecodeFrameRoutine(const Viewer& viewer) {
    std::vector<Action> actions;
    int a = -1, x = -1, y = -1;
    const auto delay = [&](int cycles) {
        if (actions.back().kind != Action::Delay) actions.push_back({Action::Delay, 0, 0});
        actions.back().value += cycles;
    };
    for (int pc = viewer.frame; pc <= viewer.frameEnd;) {
        const std::uint8_t op = viewer.Byte(pc);
        const int operand8 = viewer.Byte(pc + 1);
        const int operand16 = operand8 | viewer.Byte(pc + 2) << 8;
        switch (op) {
        case 0xA9: a = operand8; pc += 2; break;
        case 0xA2: x = operand8; pc += 2; break;
        case 0xA0: y = operand8; pc += 2; break;
        case 0x8D: actions.push_back({Action::Store, operand16, a}); pc += 3; break;
        case 0x8C: actions.push_back({Action::Store, operand16, y}); pc += 3; break;
        case 0xEC:
            EXPECT_EQ(operand16, 0xD012);
            EXPECT_EQ(viewer.Byte(pc + 3), 0xD0);  // BNE back to the CPX
            EXPECT_EQ(viewer.Byte(pc + 4), 0xFB);
            actions.push_back({Action::Wait, 0, x});
            pc += 5;
            break;
        case 0xEA: delay(2); pc += 1; break;  // NOP
        case 0xC9: delay(2); pc += 2; break;  // CMP #: a delay slot at rest
        case 0x24: delay(3); pc += 2; break;  // BIT zp: a delay slot
        case 0x60: pc += 1; break;
        default: ADD_FAILURE() << "unexpected opcode " << std::hex << int(op) << " at " << pc; return actions;
        }
    }
    return actions;
}

// The viewer for any C64 as assembled, its delay slots at rest, has the PAL
// viewer's table; at start-up it only lengthens the delays.
TEST(ViewerBlock, FrameRoutineFollowsTheBandTable) {
    for (const Viewer* viewer : {&PalViewer(), &AnyViewer()}) {
        SCOPED_TRACE(viewer->name);
        const auto actions = DecodeFrameRoutine(*viewer);
        auto it = std::find_if(actions.begin(), actions.end(), [](const Action& a) { return a.kind == Action::Wait; });
        ASSERT_NE(it, actions.end());

        for (int band = 1; band <= 9; ++band) {
            SCOPED_TRACE("band " + std::to_string(band));
            const Band& expected = BandTable[band - 1];
            const int matrix = band % 2 == 1 ? 0x47F8 : 0x43F8;
            std::vector<std::tuple<int, int, int>> want = {{Action::Wait, 0, expected.firstWait}};
            for (int sprite = 0; sprite < 8; ++sprite) want.emplace_back(Action::Store, 0xD001 + 2 * sprite, expected.y);
            for (int sprite = 0; sprite < 8; ++sprite) want.emplace_back(Action::Store, matrix + sprite, 0x20 + 8 * band + sprite);
            want.emplace_back(Action::Wait, 0, expected.secondWait);
            if (expected.delay > 0) want.emplace_back(Action::Delay, 0, expected.delay);
            want.emplace_back(Action::Store, 0xD018, expected.memory);

            for (const auto& [kind, address, value] : want) {
                ASSERT_NE(it, actions.end());
                EXPECT_EQ(std::tie(it->kind, it->address, it->value), std::tie(kind, address, value));
                ++it;
            }
        }
        EXPECT_EQ(it, actions.end());
    }
}

// ---- running a program file on a machine ----------------------------------------

// A loaded program file on a machine that has just executed RUN.
struct LoadedMachine {
    std::unique_ptr<C64Model> c64;
    Cpu6502 cpu;
    std::array<std::uint8_t, MemoryImageSize> image{};

    LoadedMachine(const Viewer& viewer, const VicTiming& timing, int phase, std::uint8_t spriteColour = InitialSpriteColor)
        : c64(std::make_unique<C64Model>(timing)), cpu(*c64) {
        std::mt19937 random(1234);
        for (auto& b : image) b = static_cast<std::uint8_t>(random());
        std::copy(viewer.block.begin() + 2, viewer.block.end(), c64->ram.begin() + viewer.load);
        c64->ram[static_cast<std::size_t>(viewer.colour)] = spriteColour;
        std::copy(image.begin(), image.end(), c64->ram.begin() + viewer.load + static_cast<long>(viewer.block.size()) - 2);
        c64->Idle(phase);
        cpu.pc = static_cast<std::uint16_t>(viewer.entry);
    }
    explicit LoadedMachine(int phase, std::uint8_t spriteColour = InitialSpriteColor)
        : LoadedMachine(PalViewer(), testing::PalTiming, phase, spriteColour) {}

    // Runs until the program counter reaches address for the nth time.
    void RunTo(int address, int nth = 1) {
        for (long steps = 0; steps < 5'000'000; ++steps) {
            if (cpu.pc == address && --nth == 0) return;
            cpu.Step();
        }
        FAIL() << "never reached " << std::hex << address;
    }
};

TEST(ViewerStartUp, MovesTheImageTopDownWithoutLoss) {
    LoadedMachine m(0);
    m.RunTo(IdleLoop);
    EXPECT_TRUE(std::equal(m.image.begin(), m.image.end(), m.c64->ram.begin() + 0x4000));
    EXPECT_EQ(m.c64->ram[0x082E], 0x0D);  // the page operands after the last page
    EXPECT_EQ(m.c64->ram[0x0831], 0x3F);
}

TEST(ViewerStartUp, SetsUpTheMachineInOrder) {
    LoadedMachine m(0);
    m.RunTo(IdleLoop);
    constexpr int Any = -1;  // read-modify-write of the interrupt flags
    const std::vector<std::pair<int, int>> expected = {
        {0x0001, 0x33}, {0x0001, 0x35}, {0xD020, 0x00}, {0xD021, 0x00}, {0xD011, 0x00}, {0xD015, 0xFF},
        {0xD01D, 0x7F}, {0xD01B, 0x7F}, {0x0001, 0x35}, {0xFFFA, 0x20}, {0xFFFC, 0x20}, {0xFFFB, 0x08},
        {0xFFFD, 0x08}, {0xFFFE, 0xB4}, {0xFFFF, 0x08}, {0xDC0D, 0x7F}, {0xDD0D, 0x7F}, {0xD01A, 0x01},
        {0xD011, 0x00}, {0x0001, 0x05}, {0xD012, 0x28}, {0xD019, Any},  {0xD019, Any},
    };
    const auto& stores = m.c64->stores;
    ASSERT_EQ(stores.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(stores[i].address, expected[i].first) << "store " << i;
        if (expected[i].second != Any) {
            EXPECT_EQ(stores[i].value, expected[i].second) << "store " << i;
        }
    }
    EXPECT_EQ(stores[2].line & 0xFF, 0x20);  // the screen goes black on a line whose low byte is $20
    EXPECT_EQ(m.c64->ram[0x0820], 0x40);  // NMI and RESET land on an RTI
}

// ---- the viewer for any C64 at start-up ---------------------------------------------

TEST(AnyViewerBlock, RunsFromTheStartOfBasicWithTheImageBehindItAtE00) {
    const Viewer& viewer = AnyViewer();
    ASSERT_EQ(viewer.block.size(), static_cast<std::size_t>(AnyViewerProgramSize));
    EXPECT_EQ(viewer.block[0], 0x01);  // load address $0801, low byte first
    EXPECT_EQ(viewer.block[1], 0x08);
    EXPECT_EQ(viewer.load + AnyViewerProgramSize - 2, 0x0E00);

    // 10 SYS<entry>: the link points at the zero link that ends the program.
    const std::string digits = std::to_string(viewer.entry);
    ASSERT_EQ(digits.size(), 4u);
    const int link = viewer.Byte(0x0801) | viewer.Byte(0x0802) << 8;
    EXPECT_EQ(link, 0x0801 + 10);
    const std::vector<std::uint8_t> line = {0x0A, 0x00, 0x9E, std::uint8_t(digits[0]), std::uint8_t(digits[1]),
                                            std::uint8_t(digits[2]), std::uint8_t(digits[3]), 0x00, 0x00, 0x00};
    for (std::size_t i = 0; i < line.size(); ++i) EXPECT_EQ(viewer.Byte(0x0803 + static_cast<int>(i)), line[i]) << i;
    EXPECT_EQ(viewer.entry, link + 2);

    // The sprite colour is the one byte that differs between two colours.
    const auto red = AnyViewerProgram(2);
    const auto white = AnyViewerProgram(0x101);  // only the low 8 bits count
    for (int i = 0; i < AnyViewerProgramSize; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (i == AnyViewerSpriteColorOffset) {
            EXPECT_EQ(red[at], 2);
            EXPECT_EQ(white[at], 1);
            EXPECT_EQ(viewer.block[at], InitialSpriteColor);
        } else {
            EXPECT_EQ(red[at], white[at]) << "offset " << i;
        }
    }
}

// What the detection must make of each machine: its index in the viewer's
// tables (longest frame first) and the cycles of its two delays.
struct MachineCase {
    const VicTiming& timing;
    int index;
    int irqDelay;    // before the stable interrupt's $d012 read
    int band5Delay;  // between line 154's poll and band 5's switch
};

const MachineCase Machines[] = {
    {testing::PalNTiming, 0, 6, 36},
    {testing::PalTiming, 1, 5, 34},
    {testing::NtscTiming, 2, 6, 36},
    {testing::OldNtscTiming, 3, 6, 37},
};

// Cycles of the instructions from address up to (not including) end: only
// the delay instructions the viewer uses there.
int DelayCycles(const C64Model& c64, int address, int end) {
    int cycles = 0;
    while (address < end) {
        switch (c64.ram[static_cast<std::size_t>(address)]) {
        case 0xEA: cycles += 2; address += 1; break;
        case 0xC9: cycles += 2; address += 2; break;
        case 0x24: cycles += 3; address += 2; break;
        default: ADD_FAILURE() << "no delay instruction at " << std::hex << address; return cycles;
        }
    }
    return cycles;
}

// The delays as patched: the irq slot follows a BIT $EA (3 cycles), the
// band 5 slots follow the second wait's NOPs.
std::pair<int, int> PatchedDelays(const C64Model& c64) {
    namespace l = viewer_any_labels;
    constexpr int SlotBytes = 2;
    const int irq = 3 + DelayCycles(c64, l::irq2_slot, l::irq2_slot + SlotBytes);
    int nops = l::band5_slot;
    while (c64.ram[static_cast<std::size_t>(nops - 1)] == 0xEA) --nops;
    const int band5 = DelayCycles(c64, nops, l::band5_slot + 2 * SlotBytes);
    return {irq, band5};
}

TEST(AnyViewerStartUp, TellsEachMachineByTheLengthOfOneFrame) {
    for (const auto& machine : Machines) {
        for (int phase : {0, 1, 5, 700, 9000}) {
            SCOPED_TRACE(std::string(machine.timing.name) + ", phase " + std::to_string(phase));
            LoadedMachine m(AnyViewer(), machine.timing, phase);
            m.RunTo(AnyViewer().idle);
            EXPECT_EQ(m.c64->ram[viewer_any_labels::machine], machine.index);
            EXPECT_EQ(PatchedDelays(*m.c64), std::make_pair(machine.irqDelay, machine.band5Delay));
            EXPECT_TRUE(std::equal(m.image.begin(), m.image.end(), m.c64->ram.begin() + 0x4000));
        }
    }
}

// The count the timer shows decides; a few cycles more or less of polling do
// not move a machine across its neighbour's floor, but a frame of another
// machine does.
TEST(AnyViewerStartUp, FloorsLieBetweenTheMachinesFrames) {
    const std::uint8_t* floors = &AnyViewer().block[static_cast<std::size_t>(viewer_any_labels::floors - viewer_any_labels::load + 2)];
    for (const auto& machine : Machines) {
        SCOPED_TRACE(machine.timing.name);
        for (int error : {-20, 0, 20}) {
            const int count = (0xFFFF - machine.timing.FrameCycles() + error) >> 8;
            int found = 3;
            while (found > 0 && count < floors[found]) --found;
            EXPECT_EQ(found, machine.index) << "error " << error;
        }
    }
}

// ---- the display, frame after frame -----------------------------------------------

// A viewer on a machine it is meant for.
struct Showing {
    const Viewer& viewer;
    const VicTiming& timing;
};

std::vector<Showing> EveryViewerAndMachine() {
    std::vector<Showing> cases = {{PalViewer(), testing::PalTiming}};
    for (const VicTiming& timing : AllTimings) cases.push_back({AnyViewer(), timing});
    return cases;
}

std::string Name(const Showing& showing) { return std::string(showing.viewer.name) + " on " + showing.timing.name; }

// Frames after the first full one, from several starting phases of the machine.
constexpr int Phases[] = {0, 1, 2, 3, 4, 5, 6, 17, 40};
constexpr int FramesShown = 3;

TEST(ViewerDisplay, FrameRoutineStartsOnTheSameCycleEveryFrame) {
    for (const Showing& showing : EveryViewerAndMachine()) {
        SCOPED_TRACE(Name(showing));
        std::vector<std::pair<int, int>> starts;
        for (int phase : Phases) {
            LoadedMachine m(showing.viewer, showing.timing, phase);
            for (int frame = 1; frame <= FramesShown; ++frame) {
                m.RunTo(showing.viewer.frame);
                starts.emplace_back(m.c64->Line(), m.c64->CycleInLine());
                m.RunTo(showing.viewer.frameReturn);
                EXPECT_EQ(m.c64->Line(), 239) << "phase " << phase;
                m.cpu.Step();
            }
        }
        ASSERT_FALSE(starts.empty());
        EXPECT_EQ(starts.front().first, 42);
        for (const auto& start : starts) EXPECT_EQ(start, starts.front());
    }
}

// Every sprite line from raster line 51 (bitmap row 0) to 260 (the last line
// of band 9) takes band k's pointer and the right data row; no other line
// shows a sprite.
TEST(ViewerDisplay, EverySpriteLineFetchesItsBandsBlockAndRow) {
    for (const Showing& showing : EveryViewerAndMachine()) {
        for (int phase : Phases) {
            SCOPED_TRACE(Name(showing) + ", phase " + std::to_string(phase));
            // The first frame is left out: until its routine runs, the sprites
            // sit at Y 0 as the machine left them, in the upper border.
            LoadedMachine m(showing.viewer, showing.timing, phase);
            m.RunTo(showing.viewer.frame, 2);
            const long firstFrame = m.c64->Frame();
            m.RunTo(showing.viewer.frame, FramesShown + 1);

            std::map<std::tuple<long, int, int>, std::pair<int, int>> shown;  // (frame, line, sprite) -> (pointer, row)
            for (const auto& f : m.c64->fetches) {
                if (f.frame < firstFrame || f.frame >= firstFrame + FramesShown) continue;
                const bool fresh =
                    shown.emplace(std::make_tuple(f.frame, f.line, f.sprite), std::make_pair(int(f.pointer), f.row)).second;
                EXPECT_TRUE(fresh) << "line " << f.line << " sprite " << f.sprite << " fetched twice";
            }
            constexpr int FirstLine = 51;
            constexpr int Lines = 210;
            for (const auto& [key, value] : shown) {
                const int line = std::get<1>(key);
                EXPECT_TRUE(line >= FirstLine && line < FirstLine + Lines) << "sprite shown on line " << line;
            }
            for (long frame = firstFrame; frame < firstFrame + FramesShown; ++frame)
                for (int line = FirstLine; line < FirstLine + Lines; ++line)
                    for (int sprite = 0; sprite < 8; ++sprite) {
                        const int band = (line - FirstLine) / 21;
                        const auto found = shown.find({frame, line, sprite});
                        ASSERT_NE(found, shown.end()) << "frame " << frame << " line " << line << " sprite " << sprite;
                        EXPECT_EQ(found->second, std::make_pair(0x20 + 8 * band + sprite, (line - FirstLine) % 21))
                            << "line " << line << " sprite " << sprite;
                    }
        }
    }
}

// Where each band's $d018 switch lands: on its Y line, after the last pointer
// fetch of the band above (sprite 7, cycle 9) and before the first of its own
// (sprite 0, at cycle 58 of a 63-cycle line, later on longer lines). Band 5's
// line is a bad line: there the CPU may write only up to cycle 14, and on
// longer lines again in the idle cycles after the bad line's fetches.
TEST(ViewerDisplay, EachBandSwitchesBetweenTheTwoBandsFetches) {
    constexpr int Sprite7Fetch = 9;
    for (const Showing& showing : EveryViewerAndMachine()) {
        SCOPED_TRACE(Name(showing));
        LoadedMachine m(showing.viewer, showing.timing, 3);
        m.RunTo(showing.viewer.frame, 2);
        const std::size_t from = m.c64->stores.size();
        m.RunTo(showing.viewer.frameReturn);
        const int sprite0Fetch = 58 + showing.timing.cyclesPerLine - 63;

        std::vector<std::pair<int, int>> switches;  // (line, cycle) of the $d018 stores after the frame start
        for (std::size_t i = from; i < m.c64->stores.size(); ++i)
            if (m.c64->stores[i].address == 0xD018) switches.emplace_back(m.c64->stores[i].line, m.c64->stores[i].cycle);
        ASSERT_EQ(switches.size(), 11u);  // twice at the frame start, then bands 1-9
        for (int band = 1; band <= 9; ++band) {
            const auto [line, cycle] = switches[static_cast<std::size_t>(band + 1)];
            EXPECT_EQ(line, 50 + 21 * band) << "band " << band;
            EXPECT_GT(cycle, Sprite7Fetch) << "band " << band;
            EXPECT_LT(cycle, sprite0Fetch) << "band " << band;
        }
    }
}

TEST(ViewerDisplay, FrameStartSetsSpritesInOrderWithTheConvertedColour) {
    constexpr std::uint8_t Red = 2;
    for (const Viewer* viewer : {&PalViewer(), &AnyViewer()}) {
        SCOPED_TRACE(viewer->name);
        LoadedMachine m(*viewer, testing::PalTiming, 0, Red);
        m.RunTo(viewer->frame, 2);
        const std::size_t from = m.c64->stores.size();
        m.RunTo(viewer->frame + 0x98);  // past band 0's set-up

        std::vector<std::pair<int, int>> expected = {{0xD018, 0x08}, {0xDD00, 0x02}, {0xD01C, 0x00}};
        for (int sprite = 0; sprite < 8; ++sprite) expected.emplace_back(0xD027 + sprite, Red);
        for (int sprite = 0; sprite < 8; ++sprite) expected.emplace_back(0xD001 + 2 * sprite, 0x32);
        for (int sprite = 0; sprite < 7; ++sprite) expected.emplace_back(0xD000 + 2 * sprite, (0x18 + 0x30 * sprite) & 0xFF);
        expected.emplace_back(0xD010, 0x60);
        expected.emplace_back(0xD018, 0x08);

        std::vector<std::pair<int, int>> actual;
        for (std::size_t i = from; i < m.c64->stores.size(); ++i)
            actual.emplace_back(m.c64->stores[i].address, m.c64->stores[i].value);
        EXPECT_EQ(actual, expected);
        for (int sprite = 0; sprite < 8; ++sprite) EXPECT_EQ(m.c64->ram[static_cast<std::size_t>(0x43F8 + sprite)], 0x20 + sprite);
    }
}

}  // namespace
}  // namespace morvalen
