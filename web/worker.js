// The engine's worker: loads the WebAssembly build of the curve code and
// answers the page's requests, one at a time, with finished pixels.
//
// Requests, each with an id that its reply carries:
//   {op: 'stage', preset, depth}         -> {width, height, limit, rgba}: a viewer stage
//   {op: 'draw', curve, view, max_parts, band} -> {width, height, complete, placement, rgba}
//   {op: 'svg', curve, view}             -> {svg}: koch-render's SVG file of the view, as bytes
// curve is {points: [[x, y], ...], flags: 'pr...' or '', initiator:
// [[x, y], ...] or null, placement: {ox, oy, scale} or null}; without a
// placement the engine places the curve as koch-render places an own
// generator, and the reply's placement says where. A draw's reply also
// gives the curve's dimension (NaN when it does not contract). view is {width,
// height, cx, cy, zoom, depth, colours} with text centre and zoom, depth
// -1 for pixel, and colours "LINE;BACKGROUND;PALETTE" as koch-render's
// --color, --background and --palette take them ('' or absent: yellow on
// black). band is [top, bottom], rows top .. bottom - 1 of the view, or
// left out for all of them; the reply's rgba holds just those rows, and
// height is theirs. rgba is opaque RGBA, and svg an ArrayBuffer,
// both transferred. A request that cannot be done is answered {error: 'why'}.
// On start: {ready: true, limits, presets, curves} or {failed: 'text'}
// when the module cannot load; limits are koch-render's, by name,
// presets the eight preset curves, {points, flags, initiator, placement}
// each, and curves the named ones, {name, about, points, flags,
// initiator} each, to be placed.
import {Bridge} from './bridge.js';
import create_engine from './koch_engine.js';

// The order of koch_limits()'s numbers in bridge.cpp.
const limit_names = ['points_min', 'points_max', 'depth_max', 'size_max', 'decimal_text_max', 'zoom_min',
                     'zoom_max', 'svg_segments_max', 'leaves_max', 'leaves_default', 'picture_width',
                     'picture_height', 'initiator_points_max', 'view_parts_max'];

let engine = null;  // the module, once instantiated
let bridge = null;  // its calls (bridge.js)

// Placements that the engine worked out, by curve and depth: a deep
// stage's fit walks tens of millions of leaves, once, not again for
// every band and frame drawn before the page knows the placement.
const placements = new Map();
const placements_max = 16;

function placement_key(curve, depth) {
    return JSON.stringify([curve.points, curve.flags ?? '', curve.initiator ?? null, depth]);
}

function stage(msg) {
    const {picture_width: width, picture_height: height} = limits();
    const out = bridge.area('pixels', width * height);
    if (engine._koch_preset_stage(msg.preset, msg.depth, out) !== 0)
        return {error: 'no such stage'};
    const bits = new Uint8Array(engine.HEAPU8.buffer, out, width * height);
    const words = new Uint32Array(width * height);
    for (let i = 0; i < words.length; ++i)
        words[i] = bits[i] ? 0xff00ffff : 0xff000000;  // yellow or black, as little-endian words
    const limit = engine._koch_preset_depth(msg.preset);
    return {width, height, limit, rgba: words.buffer};
}

function placement_at(at) {
    const heap = engine.HEAPF64;
    return {ox: heap[at / 8 + 1], oy: heap[at / 8 + 2], scale: heap[at / 8 + 3]};
}

// Calls fn(curve, width, height, cx, cy, zoom, depth) with the curve and
// the view's text in engine memory; returns what fn returns. A curve to
// be placed takes the placement worked out before for it, if any, and
// leaves the one worked out now for the next call.
function with_view(msg, fn) {
    const v = msg.view;
    const key = msg.curve.placement ? null : placement_key(msg.curve, v.depth);
    const curve = key && placements.has(key) ? {...msg.curve, placement: placements.get(key)} : msg.curve;
    const texts = [v.cx, v.cy, v.zoom, v.colours ?? ''].map((text) => bridge.c_string(text));
    try {
        const numbers = bridge.curve_numbers(curve);
        const reply = fn(numbers, v.width, v.height, ...texts.slice(0, 3), v.depth, texts[3]);
        if (key && !reply.error) {
            placements.delete(key);  // the newest last, the oldest dropped first
            placements.set(key, placement_at(numbers));
            if (placements.size > placements_max)
                placements.delete(placements.keys().next().value);
        }
        return reply;
    } finally {
        texts.forEach((at) => engine._free(at));
    }
}

// One frame: one engine call draws it into memory of this worker's, and
// one copy out of it goes to the page.
function draw(msg) {
    const {width} = msg.view;
    const [top, bottom] = msg.band || [0, msg.view.height];
    const height = bottom - top, bytes = 4 * width * Math.max(height, 0);
    return with_view(msg, (curve, ...view) => {
        const rgba = bridge.area('pixels', bytes), stats = bridge.area('stats', 4 * 8);
        const why = bridge.js_string(engine._koch_frame(curve, ...view, top, bottom, msg.max_parts || 0, rgba, stats));
        if (why)
            return {error: why};
        return {width, height, complete: engine.HEAPF64[stats / 8] === 1, placement: placement_at(curve),
                dimension: engine.HEAPF64[stats / 8 + 3], lit: engine.HEAPF64[stats / 8 + 2],
                rgba: engine.HEAPU8.slice(rgba, rgba + bytes).buffer};
    });
}

function svg(msg) {
    return with_view(msg, (curve, ...view) => {
        const size = bridge.area('size', 2 * 8);
        const text = engine._koch_view_svg(curve, ...view, size);
        if (engine.HEAPF64[size / 8] !== 1)
            return {error: bridge.js_string(text)};
        return {svg: engine.HEAPU8.slice(text, text + engine.HEAPF64[size / 8 + 1]).buffer};
    });
}

// {op: 'nearest', curve, x, y} -> {x, y}: the curve point nearest to x, y.
function nearest(msg) {
    const out = bridge.area('nearest', 2 * 8);
    const why = bridge.js_string(engine._koch_nearest(bridge.curve_numbers(msg.curve), msg.x, msg.y, out));
    if (why)
        return {error: why};
    return {x: engine.HEAPF64[out / 8], y: engine.HEAPF64[out / 8 + 1]};
}

const ops = {stage, draw, svg, nearest};

function limits() {
    const at = engine._koch_limits() / 8;
    return Object.fromEntries(limit_names.map((name, i) => [name, engine.HEAPF64[at + i]]));
}

function presets() {
    const list = [];
    for (let k = 1; k <= 8; ++k) {
        const at = engine._koch_preset_curve(k) / 8;
        const [ox, oy, scale, n] = engine.HEAPF64.subarray(at, at + 4);
        const xy = engine.HEAPF64.subarray(at + 4, at + 4 + 2 * n);
        list.push({points: Array.from({length: n}, (_, i) => [xy[2 * i], xy[2 * i + 1]]), flags: '',
                   initiator: null, placement: {ox, oy, scale}});
    }
    return list;
}

// The named curves, to be placed by the engine like an own generator.
function named_curves() {
    const lines = bridge.js_string(engine._koch_named_curves()).split('\n').filter(Boolean);
    const letters = 'pmrb';
    return lines.map((line, i) => {
        const [name, about] = line.split('\t');
        const heap = engine.HEAPF64;
        let at = engine._koch_named_curve(i) / 8;
        const n = heap[at++];
        const points = Array.from({length: n}, () => [heap[at++], heap[at++]]);
        const flags = Array.from({length: n - 1}, () => letters[heap[at++]]).join('');
        const m = heap[at++];
        const initiator = m ? Array.from({length: m}, () => [heap[at++], heap[at++]]) : null;
        return {name, about, points, flags, initiator, placement: null};
    });
}

// Requests that come while the module loads wait for it, in order.
const loading = create_engine().then((module) => {
    engine = module;
    bridge = new Bridge(module);
    return module;
});

self.onmessage = async (event) => {
    const msg = event.data;
    const op = ops[msg.op];
    try {
        await loading;
    } catch {
        return;  // reported once, below
    }
    const reply = op ? op(msg) : {error: 'no such request'};
    reply.id = msg.id;
    const transfer = reply.rgba ? [reply.rgba] : reply.svg ? [reply.svg] : [];
    self.postMessage(reply, transfer);
};

try {
    await loading;
    const curves = presets();
    // One small view at once: the engine's code is compiled on first use,
    // which would otherwise fall on the first real frame.
    draw({curve: curves[0], view: {width: 80, height: 60, cx: '', cy: '', zoom: '1', depth: -1, colours: ''}});
    self.postMessage({ready: true, limits: limits(), presets: curves, curves: named_curves()});
} catch (e) {
    self.postMessage({failed: String(e && e.message || e)});
}
