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

export class Frames {
    // ask() gives the current {curve, view(scale_down)}; on_reply(reply,
    // curve) hears of each frame that comes back for the current view,
    // before it is put up (the curve's placement is in it); on_full() of
    // each full frame put up, on_error(why) of a view that cannot be drawn.
    constructor(canvas, coarse, engine, {ask, on_reply, on_full, on_error}) {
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
        if (this.busy) {
            this.engine.cancel();
            this.busy = false;
        }
    }

    // A new view: forget the picture up (a new curve or canvas size).
    reset() {
        this.has_frame = false;
        this.invalidate();
    }

    // Asks for a frame of the current view, dropping any older one.
    request() {
        const frame = ++this.frame;
        if (this.busy)
            this.engine.cancel();
        this.busy = true;
        this.canvas.dataset.ready = '0';
        this.draw(frame);
    }

    // At once, before the engine answers: the last full frame moved and
    // scaled to where the new view puts it.
    preview(moved) {
        this.moved = moved;
        if (!this.has_frame)
            return;
        const {s, tx, ty} = moved;
        this.coarse.hidden = true;  // a coarse frame of an older view
        this.canvas.style.transform = `translate(${tx}px, ${ty}px) scale(${s})`;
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
            const full = await this.engine.draw_bands({curve, view: view(1)});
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
            this.on_full();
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
