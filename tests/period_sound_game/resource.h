/* The sound game's resource numbers, shared by game.rc and game.c. */
#define IDI_GAME 101
#define IDB_TILES 201
#define IDR_LEVEL 301
#define IDS_TITLE 1
#define IDS_SCORE 2
#define IDS_PLAYS 3
#define IDS_BEST 4
#define IDS_KEYS 5
#define IDS_MOUSE 6
