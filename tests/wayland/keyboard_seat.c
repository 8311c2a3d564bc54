/* A Weston module that gives a compositor without input devices (the
 * headless back end) one seat with a keyboard and a pointer, as a desktop
 * has. Without a seat no window ever receives keyboard focus, so a client
 * could not be tested for where its focus goes. The desktop shell hands the
 * seat's keyboard focus to each newly mapped window, as on a desktop. */
#include <libweston/libweston.h>
#include <stdlib.h>
#include <wayland-server-core.h>
#include <weston.h>

/* Exported by libweston but declared only in its private headers. */
void weston_seat_init(struct weston_seat* seat, struct weston_compositor* compositor,
                      const char* seat_name);
int weston_seat_init_keyboard(struct weston_seat* seat, struct xkb_keymap* keymap);
void weston_seat_init_pointer(struct weston_seat* seat);
void weston_seat_release(struct weston_seat* seat);

struct keyboard_seat {
    struct weston_seat seat;
    struct wl_listener compositor_destroyed;
};

static void release_seat(struct wl_listener* listener, void* data) {
    (void)data;
    struct keyboard_seat* owner = wl_container_of(listener, owner, compositor_destroyed);
    wl_list_remove(&owner->compositor_destroyed.link);
    weston_seat_release(&owner->seat);
    free(owner);
}

WL_EXPORT int wet_module_init(struct weston_compositor* compositor, int* argc, char* argv[]) {
    (void)argc;
    (void)argv;
    struct keyboard_seat* owner = calloc(1, sizeof *owner);
    if (!owner) return -1;
    weston_seat_init(&owner->seat, compositor, "seat0");
    if (weston_seat_init_keyboard(&owner->seat, NULL) < 0) {
        weston_seat_release(&owner->seat);
        free(owner);
        return -1;
    }
    weston_seat_init_pointer(&owner->seat);
    owner->compositor_destroyed.notify = release_seat;
    wl_signal_add(&compositor->destroy_signal, &owner->compositor_destroyed);
    return 0;
}
