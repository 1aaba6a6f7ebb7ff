// Explorer mode: any curve, any view, drawn by the view engine in the
// worker. The view (curve, centre, zoom, depth) lives in the hash; every
// input changes it, cancels the frame being drawn and asks for a new
// one, coarse first when frames are slow. The canvas carries
// data-ready="1" once the full frame of the current view is up.
import {Cancelled} from './engine.js';
import * as decimal from './decimal.js';
import {Editor} from './editor.js';
import {attach_gestures} from './gestures.js';
import {center_digits_max} from './hash.js';

const zoom_min = 1e-3, zoom_max = 1e120;
const coarse_factor = 8;             // the coarse picture has an eighth of the resolution
const coarse_parts = 30000;          // and at most this many parts
const frame_budget_ms = 16;          // a full frame slower than this gets a coarse one first
const svg_segments_max = 2000000;    // as koch-render's SVG
const key_zoom = 2 ** 0.5, key_pan = 0.1;  // per key press: zoom factor, share of the view

export class Explorer {
    constructor(root, engine, {on_state, on_error}) {
        this.canvas = root.querySelector('#explore');
        this.coarse = root.querySelector('#coarse');  // a coarse frame, shown enlarged
        this.context = this.canvas.getContext('2d');
        this.engine = engine;
        this.on_state = on_state;    // the view changed: write it to the hash
        this.on_error = on_error;    // a view that cannot be drawn: why, and the last good state or null
        this.good = null;            // the last state drawn in full
        this.state = null;           // {preset, generator, center, zoom, depth}
        this.placement = null;       // the curve's {ox, oy, scale, points}
        this.curve_asked = 0;        // number of the newest curve asked for
        this.frame = 0;              // number of the newest frame asked for
        this.busy = false;           // the worker is drawing a frame
        this.full_ms = 0;            // how long the last full frame took
        this.has_frame = false;      // a full frame is up, to be moved as a preview of the next
        this.moved = {s: 1, tx: 0, ty: 0};  // new view pixel = s * that frame's pixel + t
        this.zoom_text = root.querySelector('#zoom-value');
        this.depth_select = root.querySelector('#depth');
        this.editor = new Editor(root.querySelector('#editor'), (points) => this.edit(points));
        this.fill_depths();
        this.wire(root);
        new ResizeObserver(() => this.resize()).observe(this.canvas);
    }

    // Shows a state read from the hash (already checked by hash.js).
    async show(state) {
        this.state = {...state};
        this.good = null;  // a new link or curve stands on its own
        this.has_frame = false;
        this.invalidate();
        await this.load_curve();
    }

    // Each edit asks for its curve; only the newest answer counts, so an
    // older placement never puts its points back into the editor.
    async load_curve() {
        const asked = ++this.curve_asked;
        let placement;
        try {
            placement = await this.engine.call({op: 'curve', curve: this.curve_request()});
        } catch (e) {
            if (asked !== this.curve_asked)
                return;
            if (e instanceof Cancelled)
                return this.load_curve();
            return this.on_error(e.message, this.good);
        }
        if (asked !== this.curve_asked)
            return;
        this.placement = placement;
        this.editor.set(this.placement.points);
        this.sync_controls();
        this.request();
    }

    curve_request() {
        return this.state.generator ? {generator: this.state.generator} : {preset: this.state.preset};
    }

    // The engine's view of the canvas.
    view(scale_down = 1) {
        const s = this.state;
        return {width: Math.max(1, Math.ceil(this.canvas.width / scale_down)),
                height: Math.max(1, Math.ceil(this.canvas.height / scale_down)),
                cx: s.center ? s.center[0] : '', cy: s.center ? s.center[1] : '',
                zoom: s.zoom, depth: s.depth === 'pixel' ? -1 : s.depth};
    }

    // Pixels per curve unit on the canvas.
    pixels_per_unit() {
        const {width, height} = this.canvas;
        return Number(this.state.zoom) * this.placement.scale * Math.min(width / 800, height / 600);
    }

    // The centre as exact decimals; without one in the hash, the curve
    // point the engine takes: the middle of its 800 x 600 placement.
    center() {
        if (this.state.center)
            return this.state.center.map(decimal.parse);
        const p = this.placement;
        return [decimal.from_number((399.5 - p.ox) / p.scale), decimal.from_number((p.oy - 299.5) / p.scale)];
    }

    // Moves the centre by dx, dy curve units (doubles, small against it),
    // keeping the digits that matter at this zoom, as many as a link may
    // carry at most.
    shift_center(dx, dy, k) {
        const places = Math.ceil(Math.log10(k)) + 4;  // a ten-thousandth of a pixel
        const [cx, cy] = this.center();
        const move = (c, d) => {
            const moved = decimal.add(c, decimal.from_number(d));
            const last = Math.max(-places, decimal.lead(moved) - center_digits_max + 1);
            return decimal.format(decimal.round_to(moved, last));
        };
        this.state.center = [move(cx, dx), move(cy, dy)];
    }

    pan(dx, dy) {
        const k = this.pixels_per_unit();
        this.shift_center(-dx / k, dy / k, k);
        this.moved.tx += dx;
        this.moved.ty += dy;
        this.changed();
    }

    zoom_at(x, y, factor) {
        const old_zoom = Number(this.state.zoom);
        const zoom = Math.min(zoom_max, Math.max(zoom_min, old_zoom * factor));
        if (zoom === old_zoom)
            return;
        const k = this.pixels_per_unit();
        const k2 = k * zoom / old_zoom;
        const mx = (this.canvas.width - 1) / 2, my = (this.canvas.height - 1) / 2;
        // The curve point under (x, y) stays there.
        this.shift_center((x - mx) * (1 / k - 1 / k2), -(y - my) * (1 / k - 1 / k2), k2);
        this.state.zoom = format_zoom(zoom);
        const f = zoom / old_zoom, m = this.moved;
        this.moved = {s: m.s * f, tx: f * (m.tx - x) + x, ty: f * (m.ty - y) + y};
        this.changed();
    }

    changed() {
        this.on_state(this.state);
        this.sync_controls();
        this.preview();
        this.request();
    }

    // At once, before the engine answers: the last full frame moved and
    // scaled to where the new view puts it, by the compositor.
    preview() {
        if (!this.has_frame)
            return;
        const {s, tx, ty} = this.moved;
        this.coarse.hidden = true;  // a coarse frame of an older view
        this.canvas.style.transform = `translate(${tx}px, ${ty}px) scale(${s})`;
    }

    edit(points) {
        this.state.generator = points;
        this.state.preset = 0;
        this.on_state(this.state);
        this.invalidate();
        this.load_curve();
    }

    // The picture on the canvas is no longer the current view's. A frame
    // still being drawn is stopped, not just dropped: the worker answers in
    // order, and a generator that barely contracts can keep it drawing for
    // many seconds, with the new curve's requests waiting behind.
    invalidate() {
        ++this.frame;
        this.canvas.dataset.ready = '0';
        if (this.busy) {
            this.engine.cancel();
            this.busy = false;
        }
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

    async draw(frame) {
        const curve = this.curve_request();
        try {
            if (this.full_ms > frame_budget_ms) {
                const coarse = await this.engine.call({op: 'draw', curve, view: this.view(coarse_factor),
                                                       max_parts: coarse_parts});
                if (frame !== this.frame)
                    return;
                this.put(coarse, false);
            }
            const started = performance.now();
            const view = this.view();
            const full = await this.engine.call({op: 'draw', curve, view});
            if (frame !== this.frame)
                return;
            if (JSON.stringify([curve, view]) !== JSON.stringify([this.curve_request(), this.view()]))
                return this.request();  // the view changed on the way
            this.full_ms = performance.now() - started;
            this.put(full, true);
            this.busy = false;
            this.good = structuredClone(this.state);
            this.canvas.dataset.ready = '1';
        } catch (e) {
            if (e instanceof Cancelled || frame !== this.frame)
                return;
            this.busy = false;
            this.on_error(e.message, this.good);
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

    // The canvas follows the window; the view keeps its centre and zoom.
    resize() {
        const box = this.canvas.parentElement.getBoundingClientRect();  // not moved by a preview
        const width = Math.max(1, Math.round(box.width)), height = Math.max(1, Math.round(box.height));
        if (width === this.canvas.width && height === this.canvas.height)
            return;
        this.canvas.width = width;
        this.canvas.height = height;
        this.has_frame = false;
        if (this.placement)
            this.request();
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
        else if (event.key === 'Home' || event.key === '0') {
            this.state.center = null;
            this.state.zoom = '1';
            this.changed();
        } else
            return false;
        return true;
    }

    fill_depths() {
        const options = [['pixel', 'pixel']];
        for (let d = 0; d <= 29; ++d)
            options.push([String(d), `stage ${d}`]);
        for (const [value, label] of options)
            this.depth_select.append(new Option(label, value));
    }

    sync_controls() {
        this.zoom_text.textContent = Number(this.state.zoom).toPrecision(4).replace(/\.?0+(e|$)/, '$1');
        this.depth_select.value = String(this.state.depth);
        for (const button of document.querySelectorAll('[data-preset-button]'))
            button.setAttribute('aria-pressed', String(Number(button.dataset.presetButton) === this.state.preset));
    }

    wire(root) {
        attach_gestures(this.canvas, {pan: (dx, dy) => this.pan(dx, dy),
                                      zoom_at: (x, y, f) => this.zoom_at(x, y, f)});
        this.depth_select.addEventListener('change', () => {
            const v = this.depth_select.value;
            this.state.depth = v === 'pixel' ? v : Number(v);
            this.changed();
        });
        for (const button of root.querySelectorAll('[data-preset-button]')) {
            button.addEventListener('click', () => {
                this.show({preset: Number(button.dataset.presetButton), generator: null, center: null, zoom: '1',
                           depth: this.state.depth});
                this.on_state(this.state);
            });
        }
        root.querySelector('#zoom-in').addEventListener('click', () => this.key({key: '+'}));
        root.querySelector('#zoom-out').addEventListener('click', () => this.key({key: '-'}));
        root.querySelector('#save-png').addEventListener('click', () => this.save_png());
        root.querySelector('#save-svg').addEventListener('click', () => this.save_svg());
    }

    save_png() {
        this.canvas.toBlob((blob) => download(blob, 'koch.png'), 'image/png');
    }

    async save_svg() {
        let reply;
        try {
            reply = await this.engine.call({op: 'svg', curve: this.curve_request(), view: this.view(),
                                            limit: svg_segments_max});
        } catch (e) {
            if (!(e instanceof Cancelled))
                this.on_error(`No SVG: ${e.message}.`);
            return;
        }
        download(new Blob([svg_text(reply.segments, this.canvas.width, this.canvas.height)],
                          {type: 'image/svg+xml'}), 'koch.svg');
    }
}

// Zoom as short text: twelve significant digits, no '+' in the exponent.
export function format_zoom(z) {
    return String(Number(z.toPrecision(12))).replace('e+', 'e');
}

// The view's segments as SVG: one path, yellow on black, pixel
// coordinates (pixel centres on whole numbers, hence the half-pixel shift).
export function svg_text(segments, width, height) {
    const parts = [];
    let x = NaN, y = NaN;
    const r = (v) => String(Math.round((v + 0.5) * 100) / 100);
    for (let i = 0; i < segments.length; i += 4) {
        if (segments[i] !== x || segments[i + 1] !== y)
            parts.push(`M${r(segments[i])} ${r(segments[i + 1])}`);
        parts.push(`L${r(segments[i + 2])} ${r(segments[i + 3])}`);
        x = segments[i + 2];
        y = segments[i + 3];
    }
    return `<?xml version="1.0" encoding="UTF-8"?>\n` +
        `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}" viewBox="0 0 ${width} ${height}">\n` +
        `<rect width="100%" height="100%" fill="#000000"/>\n` +
        `<path fill="none" stroke="#ffff00" stroke-width="1" d="${parts.join('')}"/>\n</svg>\n`;
}

function download(blob, name) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
}
