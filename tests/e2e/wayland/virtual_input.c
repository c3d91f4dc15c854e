/* Types and clicks at a Wayland compositor for the end-to-end tests, through one virtual
 * keyboard (pc105/us keymap, real evdev codes) and one virtual pointer kept for the whole
 * session. Commands come on stdin, one a line; each is answered on stdout with "ok" once
 * the compositor has received and handled it, or "error: ..." when it cannot be done.
 *
 *   key KEYS       press and release, e.g. "key ctrl+n": modifiers first, released last
 *   press NAME     one key down (a keysym name, or ctrl, alt, shift)
 *   release NAME   one key up
 *   move X Y       the pointer to X, Y of the output layout
 *   down, up       the left button
 *   click X Y      move, down and up
 *   sync           nothing; answers once everything before it has been handled
 *
 * Arguments: the layout's width and height, which absolute pointer motion is relative to. */
#define _GNU_SOURCE
#include <errno.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

/* evdev numbers from linux/input-event-codes.h, which the tests must not need installed. */
enum { EVDEV_OFFSET = 8, BUTTON_LEFT = 0x110 };

enum { MAX_KEYS_AT_ONCE = 8 };

struct input {
    struct wl_display *display;
    struct wl_seat *seat;
    struct zwp_virtual_keyboard_manager_v1 *keyboard_manager;
    struct zwlr_virtual_pointer_manager_v1 *pointer_manager;
    struct zwp_virtual_keyboard_v1 *keyboard;
    struct zwlr_virtual_pointer_v1 *pointer;
    struct xkb_keymap *keymap;
    struct xkb_state *state;
    uint32_t layout_width;
    uint32_t layout_height;
    uint32_t sent_modifiers[4];
};

static void fail(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    fputs("glintorb-wayland-input: ", stderr);
    vfprintf(stderr, format, arguments);
    fputc('\n', stderr);
    va_end(arguments);
    exit(1);
}

static uint32_t now_ms(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (uint32_t)(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

static void global_added(void *data, struct wl_registry *registry, uint32_t name, const char *interface,
                         uint32_t version)
{
    struct input *input = data;
    (void)version;
    if (strcmp(interface, wl_seat_interface.name) == 0 && !input->seat)
        input->seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    else if (strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        input->keyboard_manager = wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1);
    else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        input->pointer_manager = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
}

static void global_removed(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {global_added, global_removed};

static void send_keymap(struct input *input)
{
    struct xkb_context *context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const struct xkb_rule_names names = {"evdev", "pc105", "us", "", ""};
    if (!context)
        fail("no xkb context");
    input->keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!input->keymap)
        fail("the pc105/us keymap does not compile");
    input->state = xkb_state_new(input->keymap);
    char *text = xkb_keymap_get_as_string(input->keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    size_t size = strlen(text) + 1;
    int fd = memfd_create("glintorb-keymap", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, (off_t)size) != 0)
        fail("no memory file for the keymap: %s", strerror(errno));
    char *mapped = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED)
        fail("cannot map the keymap file: %s", strerror(errno));
    memcpy(mapped, text, size);
    munmap(mapped, size);
    free(text);
    zwp_virtual_keyboard_v1_keymap(input->keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, (uint32_t)size);
    close(fd);
    xkb_context_unref(context);
}

/* The lowest key code whose first level gives the keysym: the key a person would press. */
static xkb_keycode_t keycode_for(struct input *input, const char *name)
{
    static const struct {
        const char *alias;
        const char *keysym;
    } aliases[] = {{"ctrl", "Control_L"}, {"alt", "Alt_L"}, {"shift", "Shift_L"}, {"super", "Super_L"}};
    for (size_t index = 0; index < sizeof aliases / sizeof aliases[0]; ++index)
        if (strcasecmp(name, aliases[index].alias) == 0)
            name = aliases[index].keysym;
    xkb_keysym_t wanted = xkb_keysym_from_name(name, XKB_KEYSYM_NO_FLAGS);
    if (wanted == XKB_KEY_NoSymbol)
        wanted = xkb_keysym_from_name(name, XKB_KEYSYM_CASE_INSENSITIVE);
    if (wanted == XKB_KEY_NoSymbol)
        return XKB_KEYCODE_INVALID;
    xkb_keycode_t last = xkb_keymap_max_keycode(input->keymap);
    for (xkb_keycode_t code = xkb_keymap_min_keycode(input->keymap); code <= last; ++code) {
        const xkb_keysym_t *symbols;
        int count = xkb_keymap_key_get_syms_by_level(input->keymap, code, 0, 0, &symbols);
        if (count == 1 && symbols[0] == wanted)
            return code;
    }
    return XKB_KEYCODE_INVALID;
}

/* The key first, then the modifiers it changed, as a real keyboard's events come. */
static void send_key(struct input *input, xkb_keycode_t code, int down)
{
    zwp_virtual_keyboard_v1_key(input->keyboard, now_ms(), code - EVDEV_OFFSET,
                                down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    xkb_state_update_key(input->state, code, down ? XKB_KEY_DOWN : XKB_KEY_UP);
    uint32_t modifiers[4] = {
        xkb_state_serialize_mods(input->state, XKB_STATE_MODS_DEPRESSED),
        xkb_state_serialize_mods(input->state, XKB_STATE_MODS_LATCHED),
        xkb_state_serialize_mods(input->state, XKB_STATE_MODS_LOCKED),
        xkb_state_serialize_layout(input->state, XKB_STATE_LAYOUT_EFFECTIVE),
    };
    if (memcmp(modifiers, input->sent_modifiers, sizeof modifiers) != 0) {
        zwp_virtual_keyboard_v1_modifiers(input->keyboard, modifiers[0], modifiers[1], modifiers[2], modifiers[3]);
        memcpy(input->sent_modifiers, modifiers, sizeof modifiers);
    }
}

/* Presses the keys joined by '+' in order and releases them in reverse; writes the error
 * and returns 0 when the keymap lacks one. */
static int type_keys(struct input *input, char *keys)
{
    xkb_keycode_t codes[MAX_KEYS_AT_ONCE];
    int count = 0;
    for (char *name = strtok(keys, "+"); name; name = strtok(NULL, "+")) {
        if (count == MAX_KEYS_AT_ONCE) {
            printf("error: more than %d keys at once\n", MAX_KEYS_AT_ONCE);
            return 0;
        }
        codes[count] = keycode_for(input, name);
        if (codes[count] == XKB_KEYCODE_INVALID) {
            printf("error: no key gives %s\n", name);
            return 0;
        }
        ++count;
    }
    if (count == 0) {
        printf("error: no key named\n");
        return 0;
    }
    for (int index = 0; index < count; ++index)
        send_key(input, codes[index], 1);
    for (int index = count - 1; index >= 0; --index)
        send_key(input, codes[index], 0);
    return 1;
}

static void move_pointer(struct input *input, uint32_t x, uint32_t y)
{
    zwlr_virtual_pointer_v1_motion_absolute(input->pointer, now_ms(), x, y, input->layout_width,
                                            input->layout_height);
    zwlr_virtual_pointer_v1_frame(input->pointer);
}

static void press_button(struct input *input, int down)
{
    zwlr_virtual_pointer_v1_button(input->pointer, now_ms(), BUTTON_LEFT,
                                   down ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(input->pointer);
}

/* Carries out one command line; returns 0 after writing an error. */
static int run_command(struct input *input, char *line)
{
    char *command = strtok(line, " \t\n");
    char *first = strtok(NULL, " \t\n");
    char *second = strtok(NULL, " \t\n");
    if (!command) {
        printf("error: empty command\n");
        return 0;
    }
    if (strcmp(command, "key") == 0 && first)
        return type_keys(input, first);
    if ((strcmp(command, "press") == 0 || strcmp(command, "release") == 0) && first) {
        xkb_keycode_t code = keycode_for(input, first);
        if (code == XKB_KEYCODE_INVALID) {
            printf("error: no key gives %s\n", first);
            return 0;
        }
        send_key(input, code, strcmp(command, "press") == 0);
        return 1;
    }
    if ((strcmp(command, "move") == 0 || strcmp(command, "click") == 0) && first && second) {
        move_pointer(input, (uint32_t)strtoul(first, NULL, 10), (uint32_t)strtoul(second, NULL, 10));
        if (strcmp(command, "click") == 0) {
            press_button(input, 1);
            press_button(input, 0);
        }
        return 1;
    }
    if (strcmp(command, "down") == 0 || strcmp(command, "up") == 0) {
        press_button(input, strcmp(command, "down") == 0);
        return 1;
    }
    if (strcmp(command, "sync") == 0)
        return 1;
    printf("error: unknown command %s\n", command);
    return 0;
}

int main(int argc, char **argv)
{
    struct input input = {0};
    if (argc != 3)
        fail("usage: %s LAYOUT_WIDTH LAYOUT_HEIGHT", argv[0]);
    input.layout_width = (uint32_t)strtoul(argv[1], NULL, 10);
    input.layout_height = (uint32_t)strtoul(argv[2], NULL, 10);
    if (input.layout_width == 0 || input.layout_height == 0)
        fail("the layout size must not be zero");

    input.display = wl_display_connect(NULL);
    if (!input.display)
        fail("cannot connect to the compositor (WAYLAND_DISPLAY=%s)", getenv("WAYLAND_DISPLAY"));
    struct wl_registry *registry = wl_display_get_registry(input.display);
    wl_registry_add_listener(registry, &registry_listener, &input);
    wl_display_roundtrip(input.display);
    if (!input.seat || !input.keyboard_manager || !input.pointer_manager)
        fail("the compositor lacks a seat, the virtual keyboard or the virtual pointer");

    input.keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(input.keyboard_manager, input.seat);
    input.pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(input.pointer_manager, input.seat);
    send_keymap(&input);
    if (wl_display_roundtrip(input.display) < 0)
        fail("the compositor refused the virtual devices");
    printf("ready\n");
    fflush(stdout);

    char line[256];
    while (fgets(line, sizeof line, stdin)) {
        int done = run_command(&input, line);
        /* A round trip: the compositor has handled every request sent before it. */
        if (wl_display_roundtrip(input.display) < 0)
            fail("lost the compositor: %s", strerror(wl_display_get_error(input.display)));
        if (done)
            printf("ok\n");
        fflush(stdout);
    }
    zwp_virtual_keyboard_v1_destroy(input.keyboard);
    zwlr_virtual_pointer_v1_destroy(input.pointer);
    wl_display_roundtrip(input.display);
    wl_display_disconnect(input.display);
    return 0;
}
