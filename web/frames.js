// The explorer's frames: asks the engine for the current view, coarse
// first when frames are slow (on one worker), then in full in bands
// across all workers; drops answers for older views, and puts the
// pixels on the canvas, a whole frame at a time. Every request cancels the frame being drawn;
// meanwhile the last full frame is moved by the compositor as a preview.
// The canvas carries data-ready="1" once the full frame of the current
// view is up.
import {Cancelled} from './engine.js';

const coarse_factor = 8;     // the coarse picture has an eighth of the resolution
const coarse_parts = 30000;  // and at most this many parts
const frame_budget_ms = 16;  // a full frame slower than this gets a coarse one first
const settle_ms = 150;       // during a gesture, coarse frames; the full one this long after the last input
const busy_ms = 200;         // a full frame slower than this shows that it is drawing, and a Stop

export class Frames {
    // ask() gives the current {curve, view(scale_down)}; on_reply(reply,
    // curve) hears of each frame that comes back for the current view,
    // before it is put up (the curve's placement is in it); on_full() of
    // each full frame put up, on_error(why) of a view that cannot be drawn,
    // on_progress(text) of a slow frame's progress ('' once it is done),
    // on_stopped(why) of a frame that stopped at the work bound, put up as
    // far as it got. A full frame stops after max_parts parts a band.
    constructor(canvas, coarse, engine, {ask, on_reply, on_full, on_error, on_progress = () => {},
                                         on_stopped = () => {}, max_parts = 0}) {
        this.on_progress = on_progress;
        this.on_stopped = on_stopped;
        this.max_parts = max_parts;
        this.full_timer = 0;             // the full frame due after a gesture
        this.coarse_only = false;        // the request in flight is a coarse frame alone
        this.canvas = canvas;
        this.coarse = coarse;              // a coarse frame, shown enlarged
        this.context = canvas.getContext('2d');
        this.engine = engine;
        this.ask = ask;
        this.on_reply = on_reply;
        this.on_full = on_full;
        this.on_error = on_error;
        this.frame = 0;                    // number of the newest frame asked for
        this.busy = false;                 // the worker is drawing a frame
        this.full_ms = 0;                  // how long the last full frame took
        this.has_frame = false;            // a full frame is up, to be moved as a preview of the next
        this.moved = {s: 1, tx: 0, ty: 0};  // new view pixel = s * that frame's pixel + t
    }

    // The picture on the canvas is no longer the current view's. A frame
    // still being drawn is stopped, every band of it, not just dropped: a
    // worker answers in order, and a generator that barely contracts can keep it drawing for
    // many seconds, with the next requests waiting behind.
    invalidate() {
        ++this.frame;
        this.canvas.dataset.ready = '0';
        clearTimeout(this.full_timer);
        this.on_progress('');
        if (this.busy) {
            this.engine.cancel();
            this.busy = false;
        }
    }

    // Stops the frame being drawn, at the user's asking: the picture up
    // stays.
    stop() {
        this.invalidate();
    }

    // A new view: forget the picture up (a new curve or canvas size).
    reset() {
        this.has_frame = false;
        this.invalidate();
    }

    // Asks for a frame of the current view, dropping any older one.
    // During a gesture (`gesture` true) only coarse frames come, one for
    // every input, and the full frame follows once the input rests for
    // settle_ms. A coarse frame in flight is left to finish: it is quick,
    // and stopping a worker costs more.
    request(gesture = false) {
        const frame = ++this.frame;
        clearTimeout(this.full_timer);
        if (this.busy && !this.coarse_only)
            this.engine.cancel();
        this.busy = true;
        this.canvas.dataset.ready = '0';
        if (gesture && this.has_frame) {
            this.draw_coarse(frame);
            this.full_timer = setTimeout(() => this.request(), settle_ms);
            return;
        }
        this.draw(frame);
    }

    async draw_coarse(frame) {
        const {curve, view} = this.ask();
        this.coarse_only = true;
        try {
            const coarse = await this.engine.call({op: 'draw', curve, view: view(coarse_factor), max_parts: coarse_parts});
            if (frame !== this.frame)
                return;
            this.on_reply(coarse, curve);
            this.put(coarse, false);
        } catch (e) {
            if (!(e instanceof Cancelled) && frame === this.frame)
                this.on_error(e.message);
        } finally {
            this.coarse_only = false;
        }
    }

    // At once, before the engine answers: the last full frame moved and
    // scaled to where the new view puts it.
    preview(moved) {
        this.moved = moved;
        if (!this.has_frame)
            return;
        const {s, tx, ty} = moved;
        this.coarse.hidden = true;  // a coarse frame of an older view
        // Canvas pixels to CSS pixels: the canvas may hold more pixels than
        // its box (a high-density screen) or fewer (the size cap).
        const css = this.canvas.clientWidth / this.canvas.width || 1;
        this.canvas.style.transform = `translate(${tx * css}px, ${ty * css}px) scale(${s})`;
    }

    async draw(frame) {
        const {curve, view} = this.ask();
        try {
            if (this.full_ms > frame_budget_ms) {
                const coarse = await this.engine.call({op: 'draw', curve, view: view(coarse_factor),
                                                       max_parts: coarse_parts});
                if (frame === this.frame)
                    this.on_reply(coarse, curve);
                if (frame !== this.frame)
                    return;
                this.put(coarse, false);
            }
            const started = performance.now();
            let shown = false;
            const slow = setTimeout(() => {
                shown = true;
                this.on_progress('Drawing…');
            }, busy_ms);
            let full;
            try {
                full = await this.engine.draw_bands({curve, view: view(1), max_parts: this.max_parts},
                                                    (done, count) => {
                                                        if (shown && frame === this.frame)
                                                            this.on_progress(`Drawing… ${done} of ${count} bands`);
                                                    });
            } finally {
                clearTimeout(slow);
                if (frame === this.frame)
                    this.on_progress('');
            }
            if (frame === this.frame)
                this.on_reply(full, curve);
            if (frame !== this.frame)
                return;
            const now = this.ask();
            if (now.curve !== curve || JSON.stringify(now.view(1)) !== JSON.stringify(view(1)))
                return this.request();  // the view changed on the way
            this.full_ms = performance.now() - started;
            this.put(full, true);
            this.busy = false;
            this.canvas.dataset.ready = '1';
            this.on_full(full);
            if (!full.complete)
                this.on_stopped(`the frame stopped at ${this.max_parts} parts a band, koch-render's bound, and shows what ` +
                                'was drawn: choose a lower depth, or zoom in');
        } catch (e) {
            if (e instanceof Cancelled || frame !== this.frame)
                return;
            this.busy = false;
            this.on_error(e.message);
        }
    }

    // Puts a picture up. A coarse one goes on its own small canvas over
    // the main one, enlarged by the compositor; a full one replaces both.
    put(reply, full) {
        const image = new ImageData(new Uint8ClampedArray(reply.rgba), reply.width, reply.height);
        if (!full) {
            this.coarse.dataset.frames = String(Number(this.coarse.dataset.frames ?? 0) + 1);  // for the tests
            this.coarse.width = reply.width;
            this.coarse.height = reply.height;
            this.coarse.getContext('2d').putImageData(image, 0, 0);
            this.coarse.hidden = false;
            return;
        }
        this.canvas.style.transform = '';
        this.context.putImageData(image, 0, 0);
        this.coarse.hidden = true;
        this.has_frame = true;
        this.moved = {s: 1, tx: 0, ty: 0};
    }
}
