// The explorer's pointer input: wheel zoom around the pointer, drag to
// pan with a mouse or one finger, pinch and turn with two. Calls the
// handlers with canvas pixels; knows nothing about curves.
//   pan(dx, dy)            the picture moved by dx, dy pixels
//   zoom_at(x, y, factor)  magnify by factor around canvas pixel x, y
//   turn(degrees)          turn the picture counterclockwise about its centre
// `over` are boxes that lie over the canvas and let the pointer through
// to it (pointer-events: none) but for their buttons: the wheel over
// those buttons zooms too.

const wheel_step = 1 / 500;  // doublings per wheel pixel (a notch of 100 px: 1.15x)

export function attach_gestures(canvas, {pan, zoom_at, turn}, over = []) {
    const pointers = new Map();  // pointerId -> last {x, y}

    // The canvas may be moved by a preview transform; the box it fills is not.
    const at = (event) => {
        const box = canvas.parentElement.getBoundingClientRect();
        return {x: (event.clientX - box.left) * canvas.width / box.width,
                y: (event.clientY - box.top) * canvas.height / box.height};
    };

    const wheel = (event) => {
        event.preventDefault();
        const lines = event.deltaMode === 1 ? 33 : event.deltaMode === 2 ? 400 : 1;
        const p = at(event);
        zoom_at(p.x, p.y, 2 ** (-event.deltaY * lines * wheel_step));
    };
    for (const target of [canvas, ...over])
        target.addEventListener('wheel', wheel, {passive: false});

    canvas.addEventListener('pointerdown', (event) => {
        if (event.button !== 0)
            return;
        canvas.setPointerCapture(event.pointerId);
        pointers.set(event.pointerId, at(event));
    });

    canvas.addEventListener('pointermove', (event) => {
        const last = pointers.get(event.pointerId);
        if (!last)
            return;
        const now = at(event);
        if (pointers.size === 1) {
            pan(now.x - last.x, now.y - last.y);
        } else if (pointers.size === 2) {
            // Two fingers: the middle pans, the spread zooms, the line
            // between them turns the view (y down: a counterclockwise turn
            // on the screen lowers the angle).
            const [other] = [...pointers].filter(([id]) => id !== event.pointerId).map(([, p]) => p);
            const before = Math.hypot(last.x - other.x, last.y - other.y);
            const after = Math.hypot(now.x - other.x, now.y - other.y);
            pan((now.x - last.x) / 2, (now.y - last.y) / 2);
            if (before > 0 && after > 0) {
                zoom_at((now.x + other.x) / 2, (now.y + other.y) / 2, after / before);
                const angle = Math.atan2(now.y - other.y, now.x - other.x) - Math.atan2(last.y - other.y, last.x - other.x);
                const degrees = -Math.atan2(Math.sin(angle), Math.cos(angle)) * 180 / Math.PI;  // within -180 .. 180
                if (turn && degrees !== 0)
                    turn(degrees);
            }
        }
        pointers.set(event.pointerId, now);
    });

    const lift = (event) => pointers.delete(event.pointerId);
    canvas.addEventListener('pointerup', lift);
    canvas.addEventListener('pointercancel', lift);
}
