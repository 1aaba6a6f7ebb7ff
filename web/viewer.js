// Viewer mode: the desktop viewer's animation on an 800 x 600 canvas.
// Stage 1 stays 1000 ms and every later stage 500 ms, counted from the
// moment it was put on the canvas, by a timer; the worker draws the next
// stage meanwhile. Keys: a preset's number that preset, Esc/Q/q stop,
// any other restart.
import {Cancelled} from './engine.js';

const hold_first = 1000;  // ms, stage 1
const hold_later = 500;   // ms, every later stage
const prompt_grey = 'rgb(179, 179, 179)';  // 0.7 of full scale, as the desktop's

export class Viewer {
    // presets are the engine's facts of them.
    constructor(canvas, prompt, engine, presets, on_preset) {
        this.canvas = canvas;
        this.context = canvas.getContext('2d');
        this.engine = engine;
        this.presets = presets;
        this.on_preset = on_preset;  // called with k when a key picks preset k
        this.run = 0;                // animation number; replies and timers of older runs are dropped
        this.preset = 1;
        this.limit = 0;              // the last stage of the preset's animation
        this.stage = 0;              // stage on screen; 0 before stage 1
        this.due_at = 0;             // page time at which the next stage is due
        this.ready = null;           // {stage, image} drawn and waiting for its turn
        draw_prompt(prompt, `Press [1]-[${presets.length}] to switch menu.`);
    }

    // Loads preset k and animates it from stage 1.
    show(k) {
        this.preset = k;
        this.limit = this.presets[k - 1].animation_stages;
        this.canvas.dataset.preset = String(k);
        this.restart();
    }

    // Clears and starts the animation again from stage 1.
    restart() {
        ++this.run;
        this.stage = 0;
        this.due_at = 0;
        this.ready = null;
        this.canvas.dataset.stage = '0';
        this.canvas.dataset.done = '0';
        this.context.fillStyle = '#000';
        this.context.fillRect(0, 0, this.canvas.width, this.canvas.height);
        this.fetch(1);
    }

    // Stops at the stage on screen.
    stop() {
        ++this.run;
    }

    // Has the worker draw stage n of the current run; it goes up when
    // both it is drawn and its time has come, whichever is later.
    fetch(n) {
        const run = this.run;
        this.engine.call({op: 'stage', curve: this.presets[this.preset - 1].curve, depth: n}).then((reply) => {
            if (run !== this.run)
                return;
            this.ready = {stage: n, image: new ImageData(new Uint8ClampedArray(reply.rgba), reply.width, reply.height)};
            this.advance(run);
        }, (error) => {
            if (!(error instanceof Cancelled))
                throw error;
        });
    }

    // Puts the next stage up if it is drawn and due, and sets the timer
    // for the one after it. The canvas shows it from the next frame on.
    advance(run) {
        if (run !== this.run || !this.ready)
            return;
        const early = this.due_at - performance.now();
        if (early > 0) {  // timers may fire a fraction of a millisecond early
            setTimeout(() => this.advance(run), Math.ceil(early));
            return;
        }
        this.context.putImageData(this.ready.image, 0, 0);
        const shown = performance.now();
        this.ready = null;
        this.stage += 1;
        this.canvas.dataset.stage = String(this.stage);
        if (this.stage === this.limit) {
            this.canvas.dataset.done = '1';
            return;
        }
        const hold = this.stage === 1 ? hold_first : hold_later;
        this.due_at = shown + hold;
        setTimeout(() => this.advance(run), hold);
        this.fetch(this.stage + 1);
    }

    // The desktop's keys; returns true when the key was one of them.
    key(event) {
        if (event.ctrlKey || event.metaKey || event.altKey)
            return false;
        const k = event.key;
        if (k === 'Escape' || k === 'q' || k === 'Q') {
            this.stop();
        } else if (/^[1-9]$/.test(k) && Number(k) <= this.presets.length) {
            this.on_preset(Number(k));
        } else if (k.length === 1 || k === 'Enter' || k === 'Backspace' || k === 'Delete') {
            this.restart();  // the keys that send a character byte on the desktop
        } else {
            return false;
        }
        return true;
    }
}

// The prompt at the desktop's raster position (9, 15): the text's
// baseline-left, in a 9 x 15 monospace face.
function draw_prompt(canvas, prompt_text) {
    const context = canvas.getContext('2d');
    context.font = '15px "DejaVu Sans Mono", monospace';
    context.fillStyle = prompt_grey;
    context.textBaseline = 'alphabetic';
    context.fillText(prompt_text, 9, 15);
}
