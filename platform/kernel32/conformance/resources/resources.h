/* Identifiers shared by the resource script and the tests. */
#define IDS_GREETING 1
#define IDS_SECOND_BLOCK 17
#define IDS_CYRILLIC 40
#define IDS_EMPTY 50
#define IDS_LONG 51
#define ID_LEVEL 300
#define ID_ICON_HALVES 200
#define ID_BITMAP_THREE 400
