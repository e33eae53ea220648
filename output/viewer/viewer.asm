; Morvalen Hires viewer: loaded to $0800 with the picture behind it at
; $0e00-$4dff, started by RUN. Moves the picture to VIC-II bank 1 and shows it
; as a hires bitmap over a layer of X-expanded sprites, re-using the eight
; hardware sprites ten times down the screen from a stable raster interrupt.
; PAL only: every delay below is counted for 63 cycles a raster line.
;
; Assemble: 64tass --nostart -o viewer.bin viewer.asm  (1,536 bytes, $0800-$0dff)

            .include "hardware.inc"
            .include "multiplexer.inc"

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

            ; Move $0e00-$4dff to $4000-$7fff a page at a time from the top
            ; down: the areas overlap, and top-down copies every source page
            ; before anything lands on it. The page numbers are the copy
            ; instructions' own operands.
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
            .cerror copy_from != $082e || copy_to != $0831, "copy operands moved"

            lda #port_io
            sta cpu_port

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
            lda #port_io
            sta cpu_port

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
            .cerror idle != $08b1, "idle loop moved"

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
            .endp
            bit $ea                 ; 3
            nop                     ; 2
            lda #irq_line2          ; 2
            cmp vic_raster          ; 4
            beq +                   ; 3 on line 41, 2 on line 42
+           lda #hires_on
            sta vic_control1
            lda #hires_cols
            sta vic_control2
            jsr frame
frame_return
            jmp +
+           lda #<raster_irq1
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
            .cerror raster_irq1 != $08b4 || raster_irq2 != $08df, "raster handlers moved"
            .cerror * != $091b, "raster code must end at $091a"

            .fill $0a00 - *, $00

; ---- frame routine: ten bands of sprites ------------------------------------------

; Entered on line 42, cycle-exact, interrupts masked. Band 0 is set up at once,
; the others each 2-4 lines after the previous band's first sprite line.
frame
            .cerror frame != $0a00, "frame routine must start at $0a00"
            lda #memory_m0
            sta vic_memory
            lda #bank1
            sta cia2_port_a
            lda #$00
            sta vic_multi
sprite_colour = * + 1               ; patched by every conversion
            lda #$0c
            .cerror sprite_colour != $0a10, "sprite colour operand must sit at $0a10"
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
            ; CPU may read there only in cycle 11 and write in 11-14. So wait
            ; for line 154 instead. The frame's timing is fixed from the stable
            ; interrupt on, and the poll leaves its loop on cycle 16; the NOPs
            ; end on cycle 52, the sprite fetches hold sty's last read from
            ; cycle 55 to cycle 11 of line 155, and its write lands on cycle
            ; 12: after band 4's last pointer fetch (cycle 9), before band 5's
            ; first (cycle 58). One cycle more or less misses the window.
            #wait_line $88
            #band_setup 5
            ldy #memory_m1
            .page
            #wait_line band0_y + 5 * band_height - 1
            .endp
            .rept 17
            nop                     ; 2 each
            .endrept
            sty vic_memory

            #next_band 6, $9e
            #next_band 7, $b2
            #next_band 8, $c7
            #next_band 9, $dc
frame_end   rts
            .cerror frame_end != $0da6, "frame routine must end at $0da6"

            .fill $0e00 - *, $00
            .cerror * != $0e00, "the viewer must fill $0800-$0dff exactly"

; ---- exported: the addresses the converter and its tests read ------------------

exported    .block
load        = load_address          ; the program file's load address
colour      = sprite_colour         ; the sprite colour's palette index
entry       = entry
idle        = idle
frame       = frame
frame_return = frame_return
frame_end   = frame_end
            .bend
