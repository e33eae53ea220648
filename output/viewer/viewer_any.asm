; Morvalen Hires viewer for any C64: PAL (6569, 8565), NTSC (6567R8), early
; NTSC (6567R56A) and PAL-N (Drean). Loaded to $0801, the start of BASIC, so
; that LOAD"NAME",8 and LOAD"NAME",8,1 both put it in place, with the picture
; behind it at $0e00-$4dff as in the PAL viewer; started by RUN. It times one
; frame to learn which VIC-II it runs on, sets its two cycle-exact delays for
; that machine, and then shows the picture as the PAL viewer does.
;
; Assemble: 64tass --nostart -o viewer_any.bin viewer_any.asm  (1,535 bytes, $0801-$0dff)

            .include "hardware.inc"
            .include "multiplexer.inc"
            .include "startup.inc"
            .include "stable_irq.inc"

; ---- machines -----------------------------------------------------------------

; Cycles a frame, longest first; the detection finds the index into the
; tables at the end.
frame_cycles = [312 * 65, 312 * 63, 263 * 65, 262 * 64]  ; PAL-N, PAL, NTSC, early NTSC

; The two cycle-exact delays on each machine, in cycles. First, before the
; stable interrupt's $d012 read, which must fall on the line 41/42 boundary:
; one cycle more on the longer lines (the 65-cycle chips raise the raster
; interrupt a cycle later in the line, so only one of their two extra cycles
; lies between it and the read). Second, between line 154's poll and band 5's
; switch: on PAL the write must land on exactly one cycle, on longer lines the
; end of the bad line also leaves the CPU the idle cycles before sprite 0's
; fetch, so the window is two cycles wide on early NTSC and three on the
; 65-cycle chips; the delay sits inside it. Tried on a cycle-exact emulator
; of each machine and on the tests' model.
irq_delay    = [6, 5, 6, 6]
band5_delay  = [36, 34, 36, 37]

timer_line   = $fa                  ; every machine has it; never a bad line
timer_run    = %00010001            ; load the latch, count system cycles
timer_stop   = %00000000

; The timer counts down from $ffff. After a frame it reads $ffff minus the
; frame's cycles; a machine is told from the next longer one by the high byte,
; at the first whole page above halfway between the two counts.
timer_floor .function m
            .endf m == 0 ? 0 : ($ffff - (frame_cycles[m - 1] + frame_cycles[m]) / 2 + 255) >> 8

; Delay slots: two bytes whose opcode sets their length, always with the
; operand $ea: cmp #$ea (2 cycles), bit $ea (3), nop and nop (4).
slot_operand = $ea
slot_opcode .function cycles
            .endf [$c9, $24, $ea][cycles - 2]
irq_fixed    = 3                    ; bit $ea before the slot
band5_fixed  = 15 * 2               ; NOPs before the two slots

; ---- BASIC line: 10 SYS2061 ----------------------------------------------------

            * = $0801
basic_line  .word basic_end         ; link to the next line
            .word 10                ; line number
            .byte $9e               ; SYS
sys_digits  .text format("%d", entry)
            .cerror * - sys_digits != 4, "SYS address must have four digits"
            .byte $00               ; end of line
basic_end   .word $0000             ; no next line

; ---- start-up -----------------------------------------------------------------

entry       sei

            ; Which machine: time one frame with CIA 1's timer A, from the
            ; start of timer_line to its start in the next frame. BASIC left
            ; I/O switched in and the display on; timer_line lies in the border.
time_frame  lda #timer_stop
            sta cia1_control_a
            lda #$ff
            sta cia1_timer_a
            sta cia1_timer_a + 1
            #wait_line timer_line - 1
            #wait_line timer_line
            lda #timer_run
            sta cia1_control_a
            #wait_line timer_line - 1
            #wait_line timer_line
            lda #timer_stop
            sta cia1_control_a
            lda cia1_timer_a + 1

            ; The machine is the last in the list (the shortest frame) whose
            ; floor the count reaches; its delays go into the slots.
            ldx #len(frame_cycles) - 1
-           cmp floors,x
            bcs +
            dex
            bne -
+           stx machine
            lda irq_opcodes,x
            sta irq2_slot
            lda band5_opcodes,x
            sta band5_slot
            lda band5_opcodes + len(frame_cycles),x
            sta band5_slot + 2

            ; The ROMs out, I/O in: the vectors at $fffa-$ffff are now RAM's.
            lda #port_io
            sta cpu_port
            #copy_picture
            #screen_off
takeover    #take_over

ignore_nmi  rti                     ; RESTORE and RESET land here

; ---- stable raster interrupt --------------------------------------------------

raster_irq1 #line40_irq

; Line 41: drop this interrupt's frame, so the RTI below returns to the idle
; loop. Then wait until the $d012 read falls on the 41/42 line boundary and
; take one extra cycle if it still reads line 41.
raster_irq2 txs                     ; 2
            .page
            ldx #$08                ; 2
-           dex                     ; 8 * 2
            bne -                   ; 7 * 3 + 2: 41 cycles with the ldx
            bit $ea                 ; 3
irq2_slot   cmp #slot_operand       ; 2 to 4: irq_delay
            lda #irq_line2          ; 2
            cmp vic_raster          ; 4
            beq +                   ; 3 on line 41, 2 on line 42
            .endp
+           #show_frame
frame_return
            #rearm_line40

; ---- frame routine: ten bands of sprites ------------------------------------------

; Entered on line 42, cycle-exact, interrupts masked. Band 0 is set up at once,
; the others each 2-4 lines after the previous band's first sprite line.
frame       #frame_setup
            #next_bands 1, 4

            ; Band 5 switches on line 155, a bad line: with all sprites on, the
            ; CPU may write there only briefly, between band 4's last pointer
            ; fetch and the bad line's hold on the bus (and, on the longer
            ; lines, in the idle cycles after it). So wait for line 154
            ; instead and count band5_delay cycles to the switch.
            #band5_setup
            .rept band5_fixed / 2
            nop                     ; 2 each
            .endrept
band5_slot  cmp #slot_operand       ; 2 to 4 each: band5_delay
            cmp #slot_operand
            sty vic_memory
            #next_bands 6, 9
frame_end   rts

; ---- data ----------------------------------------------------------------------

save_a      .byte $00
save_x      .byte $00
save_y      .byte $00
machine     .byte $00               ; index into the tables below, once found

floors
            .for m := 0, m < len(frame_cycles), m += 1
            .byte timer_floor(m)
            .next
irq_opcodes
            .for m := 0, m < len(frame_cycles), m += 1
            .byte slot_opcode(irq_delay[m] - irq_fixed)
            .next
band5_opcodes                       ; first slots, then second slots
            .for m := 0, m < len(frame_cycles), m += 1
            .byte slot_opcode((band5_delay[m] - band5_fixed) / 2)
            .next
            .for m := 0, m < len(frame_cycles), m += 1
            .byte slot_opcode((band5_delay[m] - band5_fixed + 1) / 2)
            .next

            .cerror * > load_start, "the viewer must end below the picture at $0e00"
            .fill load_start - *, $00

; ---- exported: the addresses the converter and its tests read ------------------

exported    .block
load        = basic_line            ; the program file's load address
colour      = frame.sprite_colour   ; the sprite colour's palette index
entry       = entry
idle        = takeover.idle
frame       = frame
frame_return = frame_return
frame_end   = frame_end
machine     = machine
floors      = floors
irq2_slot   = irq2_slot
band5_slot  = band5_slot
            .bend
