#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "core/workspace.h"
#include "output/viewer/viewer_program.h"
#include "support/cpu6502.h"
#include "support/pal_c64.h"

namespace morvalen {
namespace {

using testing::Cpu6502;
using testing::PalC64;

constexpr int LoadAddress = 0x0800;
constexpr int Entry = 0x080E;
constexpr int IdleLoop = 0x08B1;
constexpr int FrameRoutine = 0x0A00;
constexpr int FrameReturn = 0x08FC;  // the instruction after the JSR
constexpr int FrameEnd = 0x0DA6;

std::uint8_t ViewerByte(int address) { return ViewerProgramImage()[static_cast<std::size_t>(address - LoadAddress + 2)]; }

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
    int nops;  // between the second wait and the $d018 store
    int memory;
};

// Bands 1..9; band 0 is set up at frame start.
constexpr Band BandTable[] = {
    {0x36, 0x47, 0x47, 0, 0x18}, {0x49, 0x5C, 0x5C, 0, 0x08}, {0x5E, 0x71, 0x71, 0, 0x18},
    {0x74, 0x86, 0x86, 0, 0x08}, {0x88, 0x9B, 0x9A, 17, 0x18}, {0x9E, 0xB0, 0xB0, 0, 0x08},
    {0xB2, 0xC5, 0xC5, 0, 0x18}, {0xC7, 0xDA, 0xDA, 0, 0x08}, {0xDC, 0xEF, 0xEF, 0, 0x18},
};

// What the frame routine does, in order: raster waits, stores and NOP runs.
struct Action {
    enum Kind { Wait, Store, Nops } kind;
    int address = 0;  // stores
    int value = 0;    // wait line, stored value or NOP count
};

std::vector<Action> DecodeFrameRoutine() {
    std::vector<Action> actions;
    int a = -1, x = -1, y = -1;
    for (int pc = FrameRoutine; pc <= FrameEnd;) {
        const std::uint8_t op = ViewerByte(pc);
        const int operand8 = ViewerByte(pc + 1);
        const int operand16 = operand8 | ViewerByte(pc + 2) << 8;
        switch (op) {
        case 0xA9: a = operand8; pc += 2; break;
        case 0xA2: x = operand8; pc += 2; break;
        case 0xA0: y = operand8; pc += 2; break;
        case 0x8D: actions.push_back({Action::Store, operand16, a}); pc += 3; break;
        case 0x8C: actions.push_back({Action::Store, operand16, y}); pc += 3; break;
        case 0xEC:
            EXPECT_EQ(operand16, 0xD012);
            EXPECT_EQ(ViewerByte(pc + 3), 0xD0);  // BNE back to the CPX
            EXPECT_EQ(ViewerByte(pc + 4), 0xFB);
            actions.push_back({Action::Wait, 0, x});
            pc += 5;
            break;
        case 0xEA:
            if (actions.back().kind != Action::Nops) actions.push_back({Action::Nops, 0, 0});
            ++actions.back().value;
            pc += 1;
            break;
        case 0x60: pc += 1; break;
        default: ADD_FAILURE() << "unexpected opcode " << std::hex << int(op) << " at " << pc; return actions;
        }
    }
    return actions;
}

TEST(ViewerBlock, FrameRoutineFollowsTheBandTable) {
    const auto actions = DecodeFrameRoutine();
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
        if (expected.nops > 0) want.emplace_back(Action::Nops, 0, expected.nops);
        want.emplace_back(Action::Store, 0xD018, expected.memory);

        for (const auto& [kind, address, value] : want) {
            ASSERT_NE(it, actions.end());
            EXPECT_EQ(std::tie(it->kind, it->address, it->value), std::tie(kind, address, value));
            ++it;
        }
    }
    EXPECT_EQ(it, actions.end());
}

// ---- running the program on a PAL machine ---------------------------------------

// A loaded program file on a machine that has just executed RUN.
struct LoadedMachine {
    std::unique_ptr<PalC64> c64 = std::make_unique<PalC64>();
    Cpu6502 cpu{*c64};
    std::array<std::uint8_t, MemoryImageSize> image{};

    explicit LoadedMachine(int phase, std::uint8_t spriteColour = 12) {
        std::mt19937 random(1234);
        for (auto& b : image) b = static_cast<std::uint8_t>(random());
        auto viewer = ViewerProgramImage();
        std::copy(viewer.begin() + 2, viewer.end(), c64->ram.begin() + LoadAddress);
        c64->ram[0x0A10] = spriteColour;
        std::copy(image.begin(), image.end(), c64->ram.begin() + LoadAddress + ViewerProgramSize - 2);
        c64->Idle(phase);
        cpu.pc = Entry;
    }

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

// Frames after the first full one, from several starting phases of the machine.
constexpr int Phases[] = {0, 1, 2, 3, 4, 5, 6, 17, 40};
constexpr int FramesShown = 3;

TEST(ViewerDisplay, FrameRoutineStartsOnTheSameCycleEveryFrame) {
    std::vector<std::pair<int, int>> starts;
    for (int phase : Phases) {
        LoadedMachine m(phase);
        for (int frame = 1; frame <= FramesShown; ++frame) {
            m.RunTo(FrameRoutine);
            starts.emplace_back(m.c64->Line(), m.c64->CycleInLine());
            m.RunTo(FrameReturn);
            EXPECT_EQ(m.c64->Line(), 239) << "phase " << phase;
            m.cpu.Step();
        }
    }
    ASSERT_FALSE(starts.empty());
    EXPECT_EQ(starts.front().first, 42);
    for (const auto& start : starts) EXPECT_EQ(start, starts.front());
}

// Every sprite line from raster line 51 (bitmap row 0) to 260 (the last line
// of band 9) takes band k's pointer and the right data row; no other line
// shows a sprite.
TEST(ViewerDisplay, EverySpriteLineFetchesItsBandsBlockAndRow) {
    for (int phase : Phases) {
        SCOPED_TRACE("phase " + std::to_string(phase));
        // The first frame is left out: until its routine runs, the sprites
        // sit at Y 0 as the machine left them, in the upper border.
        LoadedMachine m(phase);
        m.RunTo(FrameRoutine, 2);
        const long firstFrame = m.c64->Frame();
        m.RunTo(FrameRoutine, FramesShown + 1);

        std::map<std::tuple<long, int, int>, std::pair<int, int>> shown;  // (frame, line, sprite) -> (pointer, row)
        for (const auto& f : m.c64->fetches) {
            if (f.frame < firstFrame || f.frame >= firstFrame + FramesShown) continue;
            const bool fresh = shown.emplace(std::make_tuple(f.frame, f.line, f.sprite), std::make_pair(int(f.pointer), f.row)).second;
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

TEST(ViewerDisplay, FrameStartSetsSpritesInOrderWithTheConvertedColour) {
    constexpr std::uint8_t Red = 2;
    LoadedMachine m(0, Red);
    m.RunTo(FrameRoutine, 2);
    const std::size_t from = m.c64->stores.size();
    m.RunTo(FrameRoutine + 0x98);  // past band 0's set-up

    std::vector<std::pair<int, int>> expected = {{0xD018, 0x08}, {0xDD00, 0x02}, {0xD01C, 0x00}};
    for (int sprite = 0; sprite < 8; ++sprite) expected.emplace_back(0xD027 + sprite, Red);
    for (int sprite = 0; sprite < 8; ++sprite) expected.emplace_back(0xD001 + 2 * sprite, 0x32);
    for (int sprite = 0; sprite < 7; ++sprite) expected.emplace_back(0xD000 + 2 * sprite, (0x18 + 0x30 * sprite) & 0xFF);
    expected.emplace_back(0xD010, 0x60);
    expected.emplace_back(0xD018, 0x08);

    std::vector<std::pair<int, int>> actual;
    for (std::size_t i = from; i < m.c64->stores.size(); ++i) actual.emplace_back(m.c64->stores[i].address, m.c64->stores[i].value);
    EXPECT_EQ(actual, expected);
    for (int sprite = 0; sprite < 8; ++sprite) EXPECT_EQ(m.c64->ram[static_cast<std::size_t>(0x43F8 + sprite)], 0x20 + sprite);
}

}  // namespace
}  // namespace morvalen
