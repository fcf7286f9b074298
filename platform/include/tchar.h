// The generic-text names of the ANSI build: TCHAR is char and every _tcs name is the C library's
// own. This platform has no UNICODE build.
#ifndef PLATFORM_TCHAR_H
#define PLATFORM_TCHAR_H

#if defined(UNICODE) || defined(_UNICODE)
#error "The platform is ANSI only: build without UNICODE and _UNICODE"
#endif

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef char TCHAR, _TCHAR, *PTCHAR;
typedef char* PTSTR;
typedef char* LPTSTR;
typedef const char* PCTSTR;
typedef const char* LPCTSTR;

#define __TEXT(text) text
#define TEXT(text) __TEXT(text)
#define _T(text) text
#define _TEXT(text) text

#define _tcslen strlen
#define _tcscpy strcpy
#define _tcsncpy strncpy
#define _tcscat strcat
#define _tcsncat strncat
#define _tcscmp strcmp
#define _tcsncmp strncmp
#define _tcschr strchr
#define _tcsrchr strrchr
#define _tcsstr strstr
#define _tcstok strtok
#define _tcstol strtol
#define _tcstoul strtoul
#define _tcstod strtod
#define _ttoi atoi
#define _ttol atol
#define _totupper toupper
#define _totlower tolower
#define _istdigit isdigit
#define _istalpha isalpha
#define _istspace isspace
#define _tprintf printf
#define _ftprintf fprintf
#define _stprintf sprintf
#define _sntprintf snprintf
#define _tfopen fopen
#define _fgetts fgets
#define _tmain main
#define _tWinMain WinMain

#endif
