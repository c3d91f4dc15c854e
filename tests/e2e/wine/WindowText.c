/* Reads, from outside the game, what Windows itself holds for the game's windows, as a
 * screen reader would: each visible top-level window of the given caption, and the texts of
 * its controls (a message box's lines and button). One line each on standard output:
 *   window <handle> <class>: <caption>
 *   control <class>: <text>          (each further line of a text indented by four spaces)
 * Menus cannot be read so: Wine keeps a menu's items in the process that made it.
 * With --hold-desktop, it waits instead for nothing but the end of its standard input once
 * it has said "up", which it says only if Wine's desktop process has made the desktop
 * window (status 1 at once if not): while it runs, Wine's desktop and server stay up, as
 * they do on Windows, rather than going once their last program has ended.
 * With --foreground, it prints the window Windows holds as the foreground one, which the
 * keys go to:  foreground <handle> <class>: <caption>
 *
 *   glintorb_window_text CAPTION
 *   glintorb_window_text --hold-desktop
 *   glintorb_window_text --foreground */
#include <windows.h>
#include <stdio.h>
#include <string.h>

static void print_text(const char* prefix, const char* text)
{
    printf("%s", prefix);
    for (const char* at = text; *at; ++at) {
        if (*at == '\r')
            continue;
        if (*at == '\n')
            printf("\n    ");
        else
            putchar(*at);
    }
    putchar('\n');
}

static BOOL CALLBACK print_control(HWND control, LPARAM unused)
{
    (void)unused;
    char kind[64] = "", text[1024] = "";
    GetClassNameA(control, kind, sizeof kind);
    /* WM_GETTEXT crosses to the game's process: the text its control really holds. */
    SendMessageTimeoutA(control, WM_GETTEXT, sizeof text, (LPARAM)text, SMTO_ABORTIFHUNG, 5000, NULL);
    char prefix[128];
    snprintf(prefix, sizeof prefix, "control %s: ", kind);
    print_text(prefix, text);
    return TRUE;
}

typedef struct {
    const char* caption;
    int found;
} search_t;

static BOOL CALLBACK print_window(HWND window, LPARAM context)
{
    search_t* search = (search_t*)context;
    char caption[256] = "", kind[64] = "";
    if (!IsWindowVisible(window) || !GetWindowTextA(window, caption, sizeof caption)
        || strcmp(caption, search->caption) != 0)
        return TRUE;
    GetClassNameA(window, kind, sizeof kind);
    printf("window %p %s: %s\n", (void*)window, kind, caption);
    ++search->found;
    EnumChildWindows(window, print_control, 0);
    return TRUE;
}

/* The desktop window belongs to Wine's desktop process once that is up; until then a
 * program gets one of its own making, or none. */
static int desktop_is_up(void)
{
    DWORD owner = 0;
    HWND desktop = GetDesktopWindow();
    if (!desktop || !GetWindowThreadProcessId(desktop, &owner))
        return 0;
    return owner != 0 && owner != GetCurrentProcessId();
}

int main(int count, char** arguments)
{
    if (count == 2 && strcmp(arguments[1], "--hold-desktop") == 0) {
        if (!desktop_is_up())
            return 1;
        puts("up");
        fflush(stdout);
        while (getchar() != EOF)
            ;
        return 0;
    }
    if (count == 2 && strcmp(arguments[1], "--foreground") == 0) {
        HWND window = GetForegroundWindow();
        char caption[256] = "", kind[64] = "";
        if (window) {
            GetWindowTextA(window, caption, sizeof caption);
            GetClassNameA(window, kind, sizeof kind);
        }
        printf("foreground %p %s: %s\n", (void*)window, kind, caption);
        fflush(stdout);
        return 0;
    }
    if (count != 2) {
        fprintf(stderr, "usage: glintorb_window_text CAPTION\n");
        return 2;
    }
    search_t search = {arguments[1], 0};
    EnumWindows(print_window, (LPARAM)&search);
    fflush(stdout);
    return search.found ? 0 : 1;
}
