// The clock face's pixels (hodiny.rgb32, made by svg2bmp when the program is built), carried in
// the program's read-only data. They start and end on a 64 kB boundary: the system maps a file's
// pages in 64 kB blocks, so the data around them never brings any of them into memory, and they
// can be mapped from the file on their own (clock_face.cpp).
asm(".section .rodata.hl_clock_face, \"a\", @progbits\n"
    ".balign 65536\n"
    ".globl hl_clock_face_pixels\n"
    ".type hl_clock_face_pixels, @object\n"
    "hl_clock_face_pixels:\n"
    ".incbin \"" HL_CLOCK_FACE_PIXELS "\"\n"
    ".globl hl_clock_face_pixels_end\n"
    "hl_clock_face_pixels_end:\n"
    ".balign 65536\n"
    ".previous\n");
