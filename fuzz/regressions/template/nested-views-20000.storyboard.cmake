# A screen whose views nest 20,000 deep: building them must not exhaust the stack.
string(REPEAT "<view>" 20000 opening)
string(REPEAT "</view>" 20000 closing)
file(WRITE ${OUTPUT} "<storyboard initialScene=\"first\"><scene id=\"first\">${opening}${closing}</scene></storyboard>\n")
