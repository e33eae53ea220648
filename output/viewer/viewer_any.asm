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

            ; Move $0e00-$4dff to $4000-$7fff a page at a time from the top
            ; down: the areas overlap, and top-down copies every source page
            ; before anything lands on it.
            lda #port_io
            sta cpu_port
            ldx #$00
copy_page
copy_from = * + 2
            lda load_start + (pages - 1) * 256,x
copy_to = * + 2
            sta bank + (pages - 1) * 256,x
            inx
            bne copy_page
            dec copy_from
            dec copy_to
            lda copy_from
            cmp #>(load_start - 256)
            bne copy_page

            ; Black screen, display off, from an early line of the frame on.
            lda #$20
-           cmp vic_raster
            bne -
            lda #$00
            sta vic_border
            sta vic_backgr
            sta vic_control1

            ; All sprites on; 0-6 twice as wide and behind the bitmap's set pixels.
            lda #$ff
            sta vic_enable
            lda #sprites_0_6
            sta vic_expand_x
            sta vic_priority

            ; The ROMs go away: NMI and RESET to the RTI, IRQ to the raster chain.
            lda #<ignore_nmi
            sta nmi_vector
            sta reset_vector
            lda #>ignore_nmi
            sta nmi_vector + 1
            sta reset_vector + 1
            lda #<raster_irq1
            sta irq_vector
            lda #>raster_irq1
            sta irq_vector + 1

            ; Only the raster interrupt, first at line 40.
            lda #cia_all_off
            sta cia1_icr
            sta cia2_icr
            lda vic_irqmask
            ora #$01
            sta vic_irqmask
            lda vic_control1
            and #$7f
            sta vic_control1
            lda #port_io_motor_off
            sta cpu_port
            lda #irq_line1
            sta vic_raster
            ldx #$ff
            txs
            asl vic_irqflag
            lda cia1_icr
            lda cia2_icr
            cli
idle        jmp idle

ignore_nmi  rti                     ; RESTORE and RESET land here

; ---- stable raster interrupt --------------------------------------------------

; Line 40: arm the line-41 interrupt and let it in during a slide of NOPs, so
; it is taken with one cycle of uncertainty instead of up to seven.
raster_irq1 sta save_a
            stx save_x
            sty save_y
            lda #<raster_irq2
            sta irq_vector
            lda #>raster_irq2
            sta irq_vector + 1
            lda #irq_line2
            sta vic_raster
            inc vic_irqflag
            tsx
            cli
            .rept 14
            nop                     ; 2 each: the line-41 interrupt hits here
            .endrept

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
+           lda #hires_on
            sta vic_control1
            lda #hires_cols
            sta vic_control2
            jsr frame
frame_return
            lda #<raster_irq1
            sta irq_vector
            lda #>raster_irq1
            sta irq_vector + 1
            lda #irq_line1
            sta vic_raster
            asl vic_irqflag
            lda save_a
            ldx save_x
            ldy save_y
            rti

; ---- frame routine: ten bands of sprites ------------------------------------------

; Entered on line 42, cycle-exact, interrupts masked. Band 0 is set up at once,
; the others each 2-4 lines after the previous band's first sprite line.
frame       lda #memory_m0
            sta vic_memory
            lda #bank1
            sta cia2_port_a
            lda #$00
            sta vic_multi
sprite_colour = * + 1               ; patched for every picture
            lda #$0c
            .for sprite := 0, sprite < 8, sprite += 1
            sta vic_sprite_colour + sprite
            .next
            lda #band0_y
            .for sprite := 0, sprite < 8, sprite += 1
            sta vic_sprite_y + 2 * sprite
            .next
            .for sprite := 0, sprite < 7, sprite += 1
            lda #<(sprite_x0 + sprite * sprite_step)
            sta vic_sprite_x + 2 * sprite
            .next
            lda #%01100000          ; sprites 5 and 6 lie beyond X 255
            sta vic_x_msb
            .for sprite := 0, sprite < 8, sprite += 1
            lda #first_block + sprite
            sta matrix0 + pointers + sprite
            .next
            lda #memory_m0
            sta vic_memory

            #next_band 1, $36
            #next_band 2, $49
            #next_band 3, $5e
            #next_band 4, $74

            ; Band 5 switches on line 155, a bad line: with all sprites on, the
            ; CPU may write there only briefly, between band 4's last pointer
            ; fetch and the bad line's hold on the bus (and, on the longer
            ; lines, in the idle cycles after it). So wait for line 154
            ; instead and count band5_delay cycles to the switch.
            #wait_line $88
            #band_setup 5
            ldy #memory_m1
            .page
            #wait_line band0_y + 5 * band_height - 1
            .endp
            .rept band5_fixed / 2
            nop                     ; 2 each
            .endrept
band5_slot  cmp #slot_operand       ; 2 to 4 each: band5_delay
            cmp #slot_operand
            sty vic_memory

            #next_band 6, $9e
            #next_band 7, $b2
            #next_band 8, $c7
            #next_band 9, $dc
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
colour      = sprite_colour         ; the sprite colour's palette index
entry       = entry
idle        = idle
frame       = frame
frame_return = frame_return
frame_end   = frame_end
machine     = machine
floors      = floors
irq2_slot   = irq2_slot
band5_slot  = band5_slot
            .bend
