// Built-in artwork of the decoration panel and the switch guard, as XPM text:
// our own pictures at the sizes and in the colour ranges the containers need.
#include "controls/data/DecorationArt.h"

namespace NS_DecorationArt {

// header strip texture, tiled from the panel's top-left corner: 8 x 8, 7 colours.
const char* const kHeaderTexture[] = {
    "8 8 7 1",
    "  c None",
    "# c #FFFFFF",
    "a c #DEDBD6",
    "b c #BDBAB5",
    "c c #9C9994",
    "d c #7B7873",
    "e c #423829",
    " #######",
    "aaabaaab",
    "aabaaaba",
    "bcbbbcbb",
    "dcccdccc",
    "cccdcccd",
    "dddddddd",
    "eeeeeeee"
};

// footer strip texture, tiled from the panel's bottom-left corner: 8 x 9, 8 colours.
const char* const kFooterTexture[] = {
    "8 9 8 1",
    "  c None",
    "# c #63656B",
    "a c #595C61",
    "b c #505258",
    "c c #46484E",
    "d c #3C3F44",
    "e c #33363B",
    "f c #292C31",
    "########",
    "########",
    "a#aaa#aa",
    "bbbbbbbb",
    "cccccccc",
    "cbcccbcc",
    "dddddddd",
    "eeeeeeee",
    "fffffff "
};

// switch slot of the right-hand column and the big switch guard: 53 x 21, 36 colours.
const char* const kSwitchSlot[] = {
    "53 21 36 1",
    ". c #000000",
    "# c #181818",
    "a c #292829",
    "b c #5C5C5C",
    "c c #1E1E1E",
    "d c #1F1F1F",
    "e c #4C4C4C",
    "f c #212121",
    "g c #222222",
    "h c #242424",
    "i c #252525",
    "j c #272727",
    "k c #282828",
    "l c #2A2A2A",
    "m c #2B2B2B",
    "n c #2D2D2D",
    "o c #2E2E2E",
    "p c #303030",
    "q c #313131",
    "r c #333333",
    "s c #343434",
    "t c #363636",
    "u c #373737",
    "v c #393939",
    "w c #3A3A3A",
    "x c #3C3C3C",
    "y c #3D3D3D",
    "z c #3F3F3F",
    "A c #404040",
    "B c #424242",
    "C c #434343",
    "D c #454545",
    "E c #464646",
    "F c #484848",
    "G c #494949",
    "H c #FFFFFF",
    ".....................................................",
    ".##################################################..",
    ".#aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa#..",
    ".#acccccccccccccccccccccccddddddddddddddddddddddda#..",
    ".#afffffffffffffffffffffffggggggggggggggggggggggga#..",
    ".#ahhhhhhhhhhhhhhhhhhhhhhhiiiiiiiiiiiiiiiiiiiiiiia#..",
    ".#ajjjjjjjjjjjjjjjjjjjjjjjkkkkkkkkkkkkkkkkkkkkkkka#..",
    ".#alllllllllllllllllllllllmmmmmmmmmmmmmmmmmmmmmmma#..",
    ".#annnnnnnnnnnnnnnnnnnnnnnoooooooooooooooooooooooa#..",
    ".#apppppppppppppppppppppppqqqqqqqqqqqqqqqqqqqqqqqa#..",
    ".#arrrrrrrrrrrrrrrrrrrrrrrsssssssssssssssssssssssa#..",
    ".#atttttttttttttttttttttttuuuuuuuuuuuuuuuuuuuuuuua#..",
    ".#avvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwwwwwwwwa#..",
    ".#axxxxxxxxxxxxxxxxxxxxxxxyyyyyyyyyyyyyyyyyyyyyyya#..",
    ".#azzzzzzzzzzzzzzzzzzzzzzzAAAAAAAAAAAAAAAAAAAAAAAa#..",
    ".#aBBBBBBBBBBBBBBBBBBBBBBBCCCCCCCCCCCCCCCCCCCCCCCa#..",
    ".#aDDDDDDDDDDDDDDDDDDDDDDDEEEEEEEEEEEEEEEEEEEEEEEa#..",
    ".#aFFFFFFFFFFFFFFFFFFFFFFFGGGGGGGGGGGGGGGGGGGGGGGa#..",
    ".#aeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeea#..",
    ".bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb..",
    "....................................................."
};

// corner where the header strip meets the right-hand column: 3 x 8, 8 colours.
const char* const kColumnHeaderCorner[] = {
    "3 8 8 1",
    "  c None",
    "# c #DEDBD6",
    "a c #BDBAB5",
    "b c #212421",
    "c c #313431",
    "d c #9C9994",
    "e c #7B7873",
    "f c #423829",
    " #a",
    "bcd",
    "bcd",
    "bcd",
    "bce",
    "bce",
    "bce",
    "bbf"
};

// corner where the footer strip meets the right-hand column: 3 x 9, 12 colours.
const char* const kColumnFooterCorner[] = {
    "3 9 12 1",
    "  c None",
    "# c #3A3C40",
    "a c #63656B",
    "b c #2A2C2E",
    "c c #313431",
    "d c #55585E",
    "e c #212421",
    "f c #4A4D52",
    "g c #C6C3CE",
    "h c #34373C",
    "i c #3E4147",
    "j c #292C31",
    " #a",
    "baa",
    "cdd",
    "efd",
    "bgf",
    "chi",
    "eji",
    "bjh",
    "ejj"
};

// end cap of the small switch guard: 3 x 12, 8 colours.
const char* const kGuardEndCap[] = {
    "3 12 8 1",
    "  c None",
    "# c #949694",
    "a c #7B7E7B",
    "b c #000000",
    "c c #626562",
    "d c #4A4D4A",
    "e c #313431",
    "f c #181C18",
    " # ",
    "a#b",
    "a#b",
    "cab",
    "cab",
    "dcb",
    "dcb",
    "edb",
    "edb",
    "feb",
    "feb",
    " b "
};

}  // namespace NS_DecorationArt
