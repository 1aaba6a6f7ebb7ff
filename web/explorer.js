// Explorer mode: any curve, any view, drawn by the view engine in the
// worker. The view (curve, centre, zoom, depth) lives in the hash; every
// input changes it and asks for a new frame (frames.js). A plain preset's
// placement comes with the engine's presets; any other curve's (an own
// generator, a named curve, a preset with flags or an initiator) comes
// back with its first frame, and input that needs it waits until then.
import {Recording, save_png, save_svg} from './downloads.js';
import {Editor} from './editor.js';
import {Frames} from './frames.js';
import {attach_gestures} from './gestures.js';
import {colours_of} from './hash.js';
import * as decimal from './decimal.js';
import {center_of, moved_by_zoom, panned, pixels_per_unit, round_zoom, zoom_label, zoomed} from './view.js';

const overview_width = 160, overview_height = 120;  // the inset that shows the whole curve

const key_zoom = 2 ** 0.5, key_pan = 0.1;  // per key press: zoom factor, share of the view

export class Explorer {
    // limits, presets and curves are the engine's (worker.js's ready
    // message); bridge is the page's own instance of the engine
    // (bridge.js), asked what a curve allows before its first frame.
    constructor(root, engine, {limits, presets, curves, bridge}, {on_state, on_error, on_note}) {
        this.canvas = root.querySelector('#explore');
        this.engine = engine;
        this.limits = limits;
        this.presets = presets;
        this.curves = curves;
        this.bridge = bridge;
        this.on_state = on_state;    // the view changed: write it to the hash; (state, true) for a new history entry
        this.on_error = on_error;    // a view that cannot be drawn: why, and the last good state or null
        this.on_note = on_note;      // a short note for the page
        this.good = null;            // the last state drawn in full
        this.state = null;           // {preset, generator, curve, flags, initiator, center, zoom, depth}
        this.curve = null;           // {points, flags, initiator, placement}: the state's curve; placement null until known
        this.held = [];              // input that waits for the curve's placement
        this.frames = new Frames(this.canvas, root.querySelector('#coarse'), engine, {
            ask: () => ({curve: this.curve, view: (scale_down) => this.view(scale_down)}),
            on_reply: (reply, curve) => this.placed(reply, curve),
            on_full: (full) => {
                this.good = structuredClone(this.state);
                this.lost.hidden = full.lit !== 0;
                if (this.input_since_note) {  // a message stays until a frame after new input is up
                    this.input_since_note = false;
                    this.on_note('');
                }
            },
            on_error: (why) => {
                this.input_since_note = false;  // the refusal stays over the last view, until the next input
                this.on_error(why, this.good);
            },
            on_progress: (text) => this.progress(text),
            on_stopped: (why) => this.on_note(`This frame is not complete: ${why}.`),
            max_parts: limits.view_parts_max,
        });
        this.drawing = root.querySelector('#drawing');
        this.lost = root.querySelector('#lost');
        this.overview = root.querySelector('#overview');
        this.marker = root.querySelector('#overview-marker');
        root.querySelector('#back-to-curve').addEventListener('click', () => this.back_to_curve());
        this.marker.addEventListener('click', (event) => this.jump(event));
        root.querySelector('#stop').addEventListener('click', () => {
            this.frames.stop();
            this.on_note('Stopped: the picture is the last one drawn.');
        });
        this.zoom_text = root.querySelector('#zoom-value');
        this.depth_select = root.querySelector('#depth');
        this.curve_select = root.querySelector('#curve-menu');
        this.palette_select = root.querySelector('#palette-menu');
        this.dimension = root.querySelector('#dimension');
        this.editor = new Editor(root.querySelector('#editor'), limits, (points, flags) => this.edit(points, flags));
        this.fill_depths();
        this.fill_curves();
        this.wire(root);
        new ResizeObserver(() => this.resize()).observe(this.canvas);
    }

    // Shows a state read from the hash (already checked by hash.js).
    show(state) {
        this.state = {...state};
        this.good = null;  // a new link or curve stands on its own
        this.use_curve();
        this.sync_controls();
        this.frames.request();
    }

    // The state's curve: a plain preset with its placement, or any other
    // curve to be placed by the engine as koch-render places it: by the
    // stage shown, or by its default stage at depth pixel. The state's
    // flags and initiator replace the curve's own where given.
    use_curve() {
        const s = this.state;
        const base = s.curve ? this.curves.find((c) => c.name === s.curve)
                   : s.generator ? {points: s.generator, flags: '', initiator: null}
                   : this.presets[s.preset - 1];
        this.curve = structuredClone({points: base.points, flags: s.flags || base.flags,
                                      initiator: s.initiator ?? base.initiator, placement: base.placement ?? null});
        if (/[rmb]/.test(this.curve.flags) || this.curve.initiator)
            this.curve.placement = null;
        this.held = [];
        this.frames.reset();
        this.dimension.textContent = '';
        this.lost.hidden = true;
        this.overview.dataset.ready = '0';
        this.editor.set(this.curve.points, this.curve.flags);
        this.limit_depths();
        this.warn_if_slow();
    }

    // Before the full frame of a generator that barely contracts: a
    // warning, with the parts it may take down to the pixel, n^levels for
    // n segments and the levels that its longest step r needs to shrink a
    // 1000-pixel part to half a pixel (the engine stops at its bound).
    warn_if_slow() {
        const p = this.curve.points, n = p.length - 1;
        if (this.state.depth !== 'pixel' || n < 2)
            return;
        const base = Math.hypot(p[n][0] - p[0][0], p[n][1] - p[0][1]);
        let r = 0;
        for (let i = 0; i < n; ++i)
            r = Math.max(r, Math.hypot(p[i + 1][0] - p[i][0], p[i + 1][1] - p[i][1]) / base);
        if (!(r >= 0.75 && r < 1))
            return;
        const parts = Math.min(n ** (Math.log(2000) / -Math.log(r)), this.limits.view_parts_max);
        this.on_note(`This generator barely contracts (its longest step is ${r.toFixed(3)} of the base): ` +
                     `down to the pixel a frame may take some ${parts.toPrecision(2)} parts, many seconds; ` +
                     'a finite depth is quicker.');
        this.input_since_note = false;  // the warning stays with this curve's first frame
    }

    // A frame's reply for the current curve: its placement, once known,
    // lets the input that waited for it go on, and the overview is drawn.
    placed(reply, curve) {
        if (curve !== this.curve)
            return;
        this.dimension.textContent = Number.isFinite(reply.dimension) ? reply.dimension.toFixed(4) : 'none';
        if (curve.placement) {
            this.draw_overview(curve);
            return;
        }
        curve.placement = reply.placement;
        this.draw_overview(curve);
        const held = this.held;
        this.held = [];
        for (const input of held)
            input();
    }

    // The whole curve in the inset, once for each curve (and colours).
    async draw_overview(curve) {
        const colours = colours_of(this.state);
        if (this.overview_of === curve && this.overview_colours === colours)
            return this.mark();
        this.overview_of = curve;
        this.overview_colours = colours;
        try {
            const reply = await this.engine.call({op: 'draw', curve, max_parts: 2000000,
                                                  view: {width: overview_width, height: overview_height, cx: '',
                                                         cy: '', zoom: '1', depth: -1, colours}});
            if (curve !== this.curve)
                return;
            const image = new ImageData(new Uint8ClampedArray(reply.rgba), overview_width, overview_height);
            this.overview.getContext('2d').putImageData(image, 0, 0);
            this.overview.dataset.ready = '1';
            this.mark();
        } catch {
            this.overview_of = null;  // drawn with the next frame
        }
    }

    // The inset's frame: pixels per curve unit, and the curve point at its
    // middle (the middle of the curve's own picture, as at zoom 1).
    overview_frame() {
        const {ox, oy, scale} = this.curve.placement;
        const {picture_width, picture_height} = this.limits;
        return {k: scale * Math.min(overview_width / picture_width, overview_height / picture_height),
                x: ((picture_width - 1) / 2 - ox) / scale, y: (oy - (picture_height - 1) / 2) / scale};
    }

    // Marks the view on the inset: its box, or a cross where it is too
    // small to see.
    mark() {
        if (!this.curve?.placement)
            return;
        const f = this.overview_frame(), on = this.on();
        const [cx, cy] = center_of(this.state, on).map((d) => Number(decimal.format(d)));
        const k = pixels_per_unit(this.state, on);
        const x = (overview_width - 1) / 2 + (cx - f.x) * f.k, y = (overview_height - 1) / 2 - (cy - f.y) * f.k;
        const w = on.width / k * f.k, h = on.height / k * f.k;
        const context = this.marker.getContext('2d');
        context.clearRect(0, 0, overview_width, overview_height);
        context.strokeStyle = '#ff4040';
        context.lineWidth = 1.5;
        if (w >= 4 && h >= 4) {
            context.strokeRect(x - w / 2, y - h / 2, w, h);
        } else {
            context.beginPath();
            context.moveTo(x - 6, y);
            context.lineTo(x + 6, y);
            context.moveTo(x, y - 6);
            context.lineTo(x, y + 6);
            context.stroke();
        }
    }

    // A click on the inset: the view moves there, at the same zoom.
    jump(event) {
        if (!this.curve.placement)
            return;
        const box = this.marker.getBoundingClientRect();
        const px = (event.clientX - box.left) * overview_width / box.width;
        const py = (event.clientY - box.top) * overview_height / box.height;
        const f = this.overview_frame();
        this.move_to(f.x + (px - (overview_width - 1) / 2) / f.k, f.y - (py - (overview_height - 1) / 2) / f.k);
    }

    move_to(x, y) {
        this.state = {...this.state, center: [String(x), String(y)]};
        this.frames.reset();  // the old picture is elsewhere now
        this.changed({s: 1, tx: 0, ty: 0});
    }

    // The view holds nothing of the curve: to the curve point nearest to
    // its centre, at the same zoom.
    async back_to_curve() {
        const [x, y] = center_of(this.state, this.on()).map((d) => Number(decimal.format(d)));
        try {
            const reply = await this.engine.call({op: 'nearest', curve: this.curve, x, y});
            this.lost.hidden = true;
            this.move_to(reply.x, reply.y);
        } catch (e) {
            if (e.message)
                this.on_note(`No way back to the curve: ${e.message}.`);
        }
    }

    // What the view is shown on, for view.js.
    on() {
        return {placement: this.curve.placement, width: this.canvas.width, height: this.canvas.height,
                limits: this.limits};
    }

    // The engine's view of the canvas.
    view(scale_down = 1) {
        const s = this.state;
        return {width: Math.max(1, Math.ceil(this.canvas.width / scale_down)),
                height: Math.max(1, Math.ceil(this.canvas.height / scale_down)),
                cx: s.center ? s.center[0] : '', cy: s.center ? s.center[1] : '',
                zoom: s.zoom, depth: s.depth === 'pixel' ? -1 : s.depth, colours: colours_of(s)};
    }

    // Runs input that moves the view in curve units now, or once the
    // curve's placement is known.
    when_placed(input) {
        if (this.curve.placement)
            input();
        else
            this.held.push(input);
    }

    // Runs `then` once the current view's full frame is on the canvas.
    when_drawn(then) {
        if (this.canvas.dataset.ready === '1')
            return then();
        const watch = new MutationObserver(() => {
            if (this.canvas.dataset.ready === '1') {
                watch.disconnect();
                then();
            }
        });
        watch.observe(this.canvas, {attributes: true, attributeFilter: ['data-ready']});
    }

    pan(dx, dy) {
        this.when_placed(() => {
            this.state = {...this.state, ...panned(this.state, this.on(), dx, dy)};
            const m = this.frames.moved;
            this.changed({s: m.s, tx: m.tx + dx, ty: m.ty + dy}, true);
        });
    }

    // With `round`, as for the wheel and pinch, the zoom lands on four
    // significant digits.
    zoom_at(x, y, factor, round = false) {
        this.when_placed(() => {
            if (round)
                factor = round_zoom(Number(this.state.zoom) * factor) / Number(this.state.zoom);
            const view = zoomed(this.state, this.on(), x, y, factor);
            if (!view)
                return;
            const f = Number(view.zoom) / Number(this.state.zoom);
            this.state = {...this.state, ...view};
            this.changed(moved_by_zoom(this.frames.moved, x, y, f), true);
        });
    }

    // The view moved; by a gesture (pan, zoom) when `gesture`: coarse
    // frames follow it, the full one once it rests.
    changed(moved, gesture = false) {
        this.input_since_note = true;
        this.on_state(this.state);
        this.sync_controls();
        this.frames.preview(moved);
        this.frames.request(gesture);
    }

    // An edit makes the curve an own generator, with its flags and the
    // figure it had.
    edit(points, flags) {
        this.state.initiator = this.curve.initiator;
        this.state.generator = points;
        this.state.flags = /[rmb]/.test(flags) ? flags : '';
        this.state.preset = 0;
        this.state.curve = null;
        this.input_since_note = true;
        this.on_state(this.state, true);
        this.use_curve();
        this.frames.request();
    }

    // A slow frame's progress, with its Stop; '' hides them.
    progress(text) {
        this.drawing.hidden = !text;
        this.drawing.querySelector('output').textContent = text;
    }

    // The canvas follows the window; the view keeps its centre and zoom.
    // It is drawn at the screen's own density (devicePixelRatio), within
    // the engine's largest picture, and scaled to its box.
    resize() {
        const box = this.canvas.parentElement.getBoundingClientRect();  // not moved by a preview
        const density = Math.min(window.devicePixelRatio || 1, 4);
        const fit = Math.min(1, this.limits.size_max / Math.max(1, box.width * density, box.height * density));
        const width = Math.min(this.limits.size_max, Math.max(1, Math.round(box.width * density * fit)));
        const height = Math.min(this.limits.size_max, Math.max(1, Math.round(box.height * density * fit)));
        if (width === this.canvas.width && height === this.canvas.height)
            return;
        this.canvas.width = width;
        this.canvas.height = height;
        this.frames.reset();
        if (this.state)
            this.frames.request();
    }

    // Keys of the explorer: + - zoom, arrows pan, Home the whole curve.
    key(event) {
        if (event.ctrlKey || event.metaKey || event.altKey)
            return false;
        const {width, height} = this.canvas;
        const mx = (width - 1) / 2, my = (height - 1) / 2;
        const pans = {ArrowLeft: [1, 0], ArrowRight: [-1, 0], ArrowUp: [0, 1], ArrowDown: [0, -1]};
        if (event.key === '+' || event.key === '=')
            this.zoom_at(mx, my, key_zoom);
        else if (event.key === '-' || event.key === '_')
            this.zoom_at(mx, my, 1 / key_zoom);
        else if (event.key in pans)
            this.pan(pans[event.key][0] * key_pan * width, pans[event.key][1] * key_pan * height);
        else if (event.key >= '1' && event.key <= '8' && event.key.length === 1)
            this.choose_preset(Number(event.key));
        else if (event.key === 'Home' || event.key === '0') {
            this.state = {...this.state, center: null, zoom: '1'};
            this.changed(this.frames.moved);
        } else
            return false;
        return true;
    }

    fill_curves() {
        this.curve_select.append(new Option('\u2014', ''));
        for (const c of this.curves)
            this.curve_select.append(new Option(c.name, c.name));
    }

    // The stages that the engine refuses for the curve shown are offered
    // disabled, with its reason.
    limit_depths() {
        for (const option of this.depth_select.options) {
            if (option.value === 'pixel')
                continue;
            option.title = this.bridge.check_stage(this.curve, Number(option.value));
            option.disabled = option.title !== '';
        }
    }

    fill_depths() {
        const options = [['pixel', 'pixel']];
        for (let d = 0; d <= this.limits.depth_max; ++d)
            options.push([String(d), `stage ${d}`]);
        for (const [value, label] of options)
            this.depth_select.append(new Option(label, value));
    }

    sync_controls() {
        this.zoom_text.textContent = zoom_label(this.state.zoom);
        this.mark();
        this.depth_select.value = String(this.state.depth);
        this.curve_select.value = this.state.curve ?? '';
        const palette = this.state.palette ?? '';
        if (![...this.palette_select.options].some((o) => o.value === palette))
            this.palette_select.append(new Option('own', palette));
        this.palette_select.value = palette;
        for (const button of document.querySelectorAll('[data-preset-button]'))
            button.setAttribute('aria-pressed', String(Number(button.dataset.presetButton) === this.state.preset));
    }

    // Record starts a recording of the canvas; the same button, now Stop,
    // ends it and downloads the WebM.
    wire_record(button) {
        let recording = null;
        button.addEventListener('click', async () => {
            if (!recording) {
                recording = new Recording(this.canvas);
                button.textContent = 'Stop';
                button.setAttribute('aria-pressed', 'true');
                return;
            }
            const ending = recording;
            recording = null;
            button.textContent = 'Record';
            button.setAttribute('aria-pressed', 'false');
            await ending.stop();
        });
    }

    wire(root) {
        attach_gestures(this.canvas, {pan: (dx, dy) => this.pan(dx, dy),
                                      zoom_at: (x, y, f) => this.zoom_at(x, y, f, true)}, [this.lost]);
        this.depth_select.addEventListener('change', () => {
            const v = this.depth_select.value;
            this.state = {...this.state, depth: v === 'pixel' ? v : Number(v)};
            // koch-render places any curve but a plain preset by the stage shown.
            if (this.state.generator || this.state.curve || /[rmb]/.test(this.curve.flags) || this.curve.initiator)
                this.curve = {...this.curve, placement: null};
            this.changed(this.frames.moved);
        });
        // A new curve keeps the colours chosen.
        const fresh = {generator: null, curve: null, flags: '', initiator: null, center: null, zoom: '1'};
        const kept = () => ({depth: this.state.depth, colour: this.state.colour, background: this.state.background,
                             palette: this.state.palette});
        this.choose_preset = (k) => {
            this.input_since_note = true;
            this.show({...fresh, ...kept(), preset: k});
            this.on_state(this.state, true);
        };
        for (const button of root.querySelectorAll('[data-preset-button]'))
            button.addEventListener('click', () => this.choose_preset(Number(button.dataset.presetButton)));
        this.palette_select.addEventListener('change', () => {
            this.state = {...this.state, palette: this.palette_select.value};
            this.changed(this.frames.moved);
        });
        this.curve_select.addEventListener('change', () => {
            const name = this.curve_select.value;
            this.input_since_note = true;
            this.show(name ? {...fresh, ...kept(), preset: 0, curve: name} : {...fresh, ...kept(), preset: 1});
            this.on_state(this.state, true);
        });
        // After a choice in a menu the keys move the view again, rather
        // than step through the menu.
        for (const menu of [this.depth_select, this.curve_select, this.palette_select])
            menu.addEventListener('change', () => this.canvas.focus());
        root.querySelector('#zoom-in').addEventListener('click', () => this.key({key: '+'}));
        root.querySelector('#zoom-out').addEventListener('click', () => this.key({key: '-'}));
        // What is on screen: the frame being drawn, once it is up.
        root.querySelector('#save-png').addEventListener('click', () => this.when_drawn(() => save_png(this.canvas)));
        this.wire_record(root.querySelector('#record'));
        root.querySelector('#copy-link').addEventListener('click', async () => {
            try {
                await navigator.clipboard.writeText(location.href);
                this.on_note('The link to this view is copied.');
            } catch {
                this.on_note(`Copy this link: ${location.href}`);
            }
        });
        root.querySelector('#fullscreen').addEventListener('click', () => {
            if (document.fullscreenElement)
                document.exitFullscreen();
            else
                root.requestFullscreen?.().catch(() => this.on_note('This browser does not allow fullscreen here.'));
        });
        root.querySelector('#save-svg').addEventListener('click', () => this.when_placed(
            () => save_svg(this.engine, {curve: this.curve, view: this.view()}, this.on_note)));
    }
}
