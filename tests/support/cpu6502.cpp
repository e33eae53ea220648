/*
 * Runs 6502 code against a caller's bus, keeping real and dummy accesses in order so that the bus
 * can keep time by them. Step takes its operands through Fetch and FetchAddress, which advance pc,
 * and passes results through SetNZ and Compare into the flags. All traffic goes through Read and
 * Write, which also sample the interrupt line against I, so the place where an instruction changes
 * p among its accesses decides how soon an interrupt can follow.
 */
#include "support/cpu6502.h"

#include <cstdio>
#include <stdexcept>
#include <string>

namespace morvalen::testing {

namespace {

constexpr std::uint8_t FlagC = 0x01;
constexpr std::uint8_t FlagZ = 0x02;
constexpr std::uint8_t FlagI = 0x04;
constexpr std::uint8_t FlagV = 0x40;
constexpr std::uint8_t FlagN = 0x80;
constexpr std::uint16_t IrqVector = 0xFFFE;

}  // namespace

// The access comes first because IrqLine tells the level during the cycle just done. Shifting the
// samples leaves pollBefore_ holding the last-but-one cycle when an instruction ends, which is
// what Step tests next.
std::uint8_t Cpu6502::Read(std::uint16_t address) {
    const std::uint8_t value = bus_.Read(address);
    pollBefore_ = pollNow_;
    pollNow_ = bus_.IrqLine() && (p & FlagI) == 0;
    return value;
}

void Cpu6502::Write(std::uint16_t address, std::uint8_t value) {
    bus_.Write(address, value);
    pollBefore_ = pollNow_;
    pollNow_ = bus_.IrqLine() && (p & FlagI) == 0;
}

std::uint16_t Cpu6502::FetchAddress() {
    // The low byte needs its own statement: C++ leaves the order of the operands of | open, and
    // each fetch moves pc.
    const std::uint8_t lo = Fetch();
    return static_cast<std::uint16_t>(lo | (Fetch() << 8));
}

// Hands the value back so that a caller can set the flags and store the result in one expression.
std::uint8_t Cpu6502::SetNZ(std::uint8_t value) {
    p = static_cast<std::uint8_t>((p & ~(FlagN | FlagZ)) | (value & FlagN) | (value == 0 ? FlagZ : 0));
    return value;
}

// C means reg >= value, unsigned; N is just bit 7 of the difference. $10 against $20 gives $F0: N
// set, Z and C clear.
void Cpu6502::Compare(std::uint8_t reg, std::uint8_t value) {
    SetNZ(static_cast<std::uint8_t>(reg - value));
    p = static_cast<std::uint8_t>((p & ~FlagC) | (reg >= value ? FlagC : 0));
}

// 2 cycles, 3 when taken, 4 when the target lies in another page.
void Cpu6502::Branch(bool taken) {
    const auto offset = static_cast<std::int8_t>(Fetch());
    if (!taken) return;
    Read(pc);
    // The signed offset counts from the instruction after the branch. From $10F0, +$20 leads to
    // $1110, and the extra cycle reads $1010, the new low byte with the old page.
    const auto target = static_cast<std::uint16_t>(pc + offset);
    if ((target & 0xFF00) != (pc & 0xFF00)) Read(static_cast<std::uint16_t>((pc & 0xFF00) | (target & 0xFF)));
    pc = target;
}

// 7 cycles: two dummy reads, PC and P pushed, I set, vector read.
void Cpu6502::Interrupt() {
    Read(pc);
    Read(pc);
    Push(static_cast<std::uint8_t>(pc >> 8));
    Push(static_cast<std::uint8_t>(pc & 0xFF));
    Push(static_cast<std::uint8_t>((p | 0x20) & ~0x10));
    // Raised before the two vector reads, so both samples end up false and the handler's first
    // instruction runs even while the line stays active.
    p |= FlagI;
    const std::uint8_t lo = Read(IrqVector);
    pc = static_cast<std::uint16_t>(lo | (Read(IrqVector + 1) << 8));
}

void Cpu6502::Step() {
    if (pollBefore_) {
        pollBefore_ = pollNow_ = false;
        Interrupt();
        return;
    }
    const std::uint16_t at = pc;
    const std::uint8_t op = Fetch();
    switch (op) {
    case 0x78: Read(pc); p |= FlagI; break;                                  // SEI
    // For the same reason a waiting interrupt comes only after the instruction that follows CLI.
    case 0x58: Read(pc); p &= static_cast<std::uint8_t>(~FlagI); break;      // CLI
    case 0xEA: Read(pc); break;                                              // NOP
    case 0xE8: Read(pc); SetNZ(++x); break;                                  // INX
    case 0xCA: Read(pc); SetNZ(--x); break;                                  // DEX
    case 0x9A: Read(pc); s = x; break;                                       // TXS
    case 0xBA: Read(pc); SetNZ(x = s); break;                                // TSX
    case 0xA9: SetNZ(a = Fetch()); break;                                    // LDA #
    case 0xA2: SetNZ(x = Fetch()); break;                                    // LDX #
    case 0xA0: SetNZ(y = Fetch()); break;                                    // LDY #
    case 0x09: SetNZ(a |= Fetch()); break;                                   // ORA #
    case 0x29: SetNZ(a &= Fetch()); break;                                   // AND #
    case 0xC9: Compare(a, Fetch()); break;                                   // CMP #
    case 0xAD: SetNZ(a = Read(FetchAddress())); break;                       // LDA abs
    case 0xAE: SetNZ(x = Read(FetchAddress())); break;                       // LDX abs
    case 0xAC: SetNZ(y = Read(FetchAddress())); break;                       // LDY abs
    case 0xCD: Compare(a, Read(FetchAddress())); break;                      // CMP abs
    case 0xEC: Compare(x, Read(FetchAddress())); break;                      // CPX abs
    case 0x8D: Write(FetchAddress(), a); break;                              // STA abs
    case 0x8E: Write(FetchAddress(), x); break;                              // STX abs
    case 0x8C: Write(FetchAddress(), y); break;                              // STY abs
    case 0x85: Write(Fetch(), a); break;                                     // STA zp
    case 0x24: {                                                             // BIT zp
        const std::uint8_t m = Read(Fetch());
        // N and V copy bits 7 and 6 of memory; only Z depends on A. With A = $01 and memory $C0
        // all three are set.
        p = static_cast<std::uint8_t>((p & ~(FlagN | FlagV | FlagZ)) | (m & (FlagN | FlagV)) | ((a & m) == 0 ? FlagZ : 0));
        break;
    }
    case 0xBD: {                                                             // LDA abs,X
        const std::uint16_t base = FetchAddress();
        const auto address = static_cast<std::uint16_t>(base + x);
        // Only a page crossing costs this cycle: $12F0 + $20 reads $1210 before $1310.
        if ((address & 0xFF00) != (base & 0xFF00)) Read(static_cast<std::uint16_t>((base & 0xFF00) | (address & 0xFF)));
        SetNZ(a = Read(address));
        break;
    }
    case 0xDD: {                                                             // CMP abs,X
        const std::uint16_t base = FetchAddress();
        const auto address = static_cast<std::uint16_t>(base + x);
        if ((address & 0xFF00) != (base & 0xFF00)) Read(static_cast<std::uint16_t>((base & 0xFF00) | (address & 0xFF)));
        Compare(a, Read(address));
        break;
    }
    case 0x9D: {                                                             // STA abs,X
        const std::uint16_t base = FetchAddress();
        const auto address = static_cast<std::uint16_t>(base + x);
        // A store spends this cycle even without a crossing, and then it reads the very address
        // about to be written.
        Read(static_cast<std::uint16_t>((base & 0xFF00) | (address & 0xFF)));
        Write(address, a);
        break;
    }
    case 0xCE: case 0xEE: case 0x0E: {                                       // DEC, INC, ASL abs
        const std::uint16_t address = FetchAddress();
        const std::uint8_t old = Read(address);
        // The old value is written back first, so the bus sees two writes, which matters for
        // registers that act on being written.
        Write(address, old);
        std::uint8_t value = 0;
        if (op == 0xCE) value = static_cast<std::uint8_t>(old - 1);
        if (op == 0xEE) value = static_cast<std::uint8_t>(old + 1);
        if (op == 0x0E) {
            value = static_cast<std::uint8_t>(old << 1);
            // The bit shifted out lands in C: $81 becomes $02 with C set. INC and DEC leave C
            // alone.
            p = static_cast<std::uint8_t>((p & ~FlagC) | (old >> 7));
        }
        Write(address, SetNZ(value));
        break;
    }
    case 0xD0: Branch((p & FlagZ) == 0); break;                              // BNE
    case 0xF0: Branch((p & FlagZ) != 0); break;                              // BEQ
    case 0xB0: Branch((p & FlagC) != 0); break;                              // BCS
    case 0x4C: pc = FetchAddress(); break;                                   // JMP abs
    case 0x20: {                                                             // JSR
        const std::uint8_t lo = Fetch();
        Read(static_cast<std::uint16_t>(0x100 | s));
        // pc is still on the operand's high byte, so a JSR at $1000 pushes $1002; RTS steps past
        // it to $1003.
        Push(static_cast<std::uint8_t>(pc >> 8));
        Push(static_cast<std::uint8_t>(pc & 0xFF));
        pc = static_cast<std::uint16_t>(lo | (Fetch() << 8));
        break;
    }
    case 0x60: {                                                             // RTS
        Read(pc);
        Read(static_cast<std::uint16_t>(0x100 | s));
        const std::uint8_t lo = Pull();
        pc = static_cast<std::uint16_t>(lo | (Pull() << 8));
        Read(pc++);
        break;
    }
    case 0x40: {                                                             // RTI
        Read(pc);
        Read(static_cast<std::uint16_t>(0x100 | s));
        p = static_cast<std::uint8_t>(Pull() | 0x20);
        const std::uint8_t lo = Pull();
        pc = static_cast<std::uint16_t>(lo | (Pull() << 8));
        break;
    }
    default: {
        char text[48];
        std::snprintf(text, sizeof text, "unknown opcode $%02X at $%04X", op, at);
        throw std::runtime_error(text);
    }
    }
}

}  // namespace morvalen::testing
