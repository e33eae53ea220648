; Morvalen Hires viewer: loaded to $0800 with the picture behind it at
; $0e00-$4dff, started by RUN. Moves the picture to VIC-II bank 1 and shows it
; as a hires bitmap over a layer of X-expanded sprites, re-using the eight
; hardware sprites ten times down the screen from a stable raster interrupt.
; PAL only: every delay below is counted for 63 cycles a raster line.
;
; Assemble: 64tass --nostart -o viewer.bin viewer.asm  (1,536 bytes, $0800-$0dff)

            .include "hardware.inc"
            .include "multiplexer.inc"
            .include "startup.inc"
            .include "stable_irq.inc"

; ---- BASIC line: 10 SYS2062 --------------------------------------------------

            * = $0800
load_address .byte $00              ; in front of every BASIC program
basic_line  .word basic_end         ; link to the next line
            .word 10                ; line number
            .byte $9e               ; SYS
sys_digits  .text format("%d", entry)
            .cerror * - sys_digits != 4, "SYS address must have four digits"
            .byte $00               ; end of line
            .byte $00
basic_end   .word $0000             ; no next line
            .cerror basic_end != $080c, "BASIC program end must sit at $080c"

; ---- entry, name, vectors' target, save places --------------------------------

entry       jmp startup
            .cerror entry != $080e, "entry must sit at $080e (SYS2062)"
            .text "morvalen hires"
            .byte $00
ignore_nmi  rti                     ; RESTORE and RESET land here
            .cerror ignore_nmi != $0820, "RTI must sit at $0820"
            .byte $00
save_a      .byte $00
save_x      .byte $00
save_y      .byte $00

; ---- start-up -----------------------------------------------------------------

startup     sei
            lda #port_roms
            sta cpu_port
copy        #copy_picture
            .cerror copy.from != $082e || copy.to != $0831, "copy operands moved"
            lda #port_io
            sta cpu_port
            #screen_off
            lda #port_io            ; again: kept, the PAL viewer's bytes are fixed
            sta cpu_port
takeover    #take_over
            .cerror takeover.idle != $08b1, "idle loop moved"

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
            .endp
            bit $ea                 ; 3
            nop                     ; 2
            lda #irq_line2          ; 2
            cmp vic_raster          ; 4
            beq +                   ; 3 on line 41, 2 on line 42
+           #show_frame
frame_return
            jmp +                   ; no effect: kept, the PAL viewer's bytes are fixed
+           #rearm_line40
            .cerror raster_irq1 != $08b4 || raster_irq2 != $08df, "raster handlers moved"
            .cerror * != $091b, "raster code must end at $091a"

            .fill $0a00 - *, $00

; ---- frame routine: ten bands of sprites ------------------------------------------

; Entered on line 42, cycle-exact, interrupts masked. Band 0 is set up at once,
; the others each 2-4 lines after the previous band's first sprite line.
frame       #frame_setup
            .cerror frame != $0a00, "frame routine must start at $0a00"
            .cerror frame.sprite_colour != $0a10, "sprite colour operand must sit at $0a10"
            #next_bands 1, 4

            ; Band 5 switches on line 155, a bad line: with all sprites on, the
            ; CPU may read there only in cycle 11 and write in 11-14. So wait
            ; for line 154 instead. The frame's timing is fixed from the stable
            ; interrupt on, and the poll leaves its loop on cycle 16; the NOPs
            ; end on cycle 52, the sprite fetches hold sty's last read from
            ; cycle 55 to cycle 11 of line 155, and its write lands on cycle
            ; 12: after band 4's last pointer fetch (cycle 9), before band 5's
            ; first (cycle 58). One cycle more or less misses the window.
            #band5_setup
            .rept 17
            nop                     ; 2 each
            .endrept
            sty vic_memory
            #next_bands 6, 9
frame_end   rts
            .cerror frame_end != $0da6, "frame routine must end at $0da6"

            .fill $0e00 - *, $00
            .cerror * != $0e00, "the viewer must fill $0800-$0dff exactly"

; ---- exported: the addresses the converter and its tests read ------------------

exported    .block
load        = load_address          ; the program file's load address
colour      = frame.sprite_colour   ; the sprite colour's palette index
entry       = entry
idle        = takeover.idle
frame       = frame
frame_return = frame_return
frame_end   = frame_end
            .bend
