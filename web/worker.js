// The engine's worker: loads the WebAssembly build of the curve code and
// answers the page's requests, one at a time, with finished pixels.
//
// Requests, each with an id that its reply carries:
//   {op: 'stage', preset, depth}       -> {width, height, limit, rgba}: a viewer stage
//   {op: 'curve', curve}               -> {ox, oy, scale, points}: the curve's placement
//   {op: 'draw', curve, view, max_parts} -> {width, height, complete, rgba}
//   {op: 'svg', curve, view, limit}    -> {segments: Float64Array}: x0 y0 x1 y1 each
// curve is {preset: k} or {generator: [[x, y], ...]}; view is {width,
// height, cx, cy, zoom, depth} with text centre and zoom, depth -1 for
// pixel. rgba is opaque RGBA, yellow on black, transferred. A request that
// cannot be done is answered {error: 'why'}.
// On start: {ready: true} or {failed: 'text'} when the module cannot load.
import create_engine from './koch_engine.js';

const yellow = 0xff00ffff;  // RGBA bytes ff ff 00 ff, read as a little-endian word
const black = 0xff000000;

let engine = null;     // the module, once instantiated
let scratch = 0;       // engine memory for one picture's bytes
let scratch_size = 0;

// Engine memory of at least `bytes`, reused between requests.
function buffer_of(bytes) {
    if (bytes > scratch_size) {
        if (scratch)
            engine._free(scratch);
        scratch = engine._malloc(bytes);
        scratch_size = bytes;
    }
    return scratch;
}

// One byte per pixel (1: curve) to opaque RGBA, yellow on black.
function to_rgba(bits, width, height) {
    const words = new Uint32Array(width * height);
    for (let i = 0; i < words.length; ++i)
        words[i] = bits[i] ? yellow : black;
    return words.buffer;
}

function stage(msg) {
    const width = 800, height = 600;
    const out = buffer_of(width * height);
    if (engine._koch_preset_stage(msg.preset, msg.depth, out) !== 0)
        return {error: 'no such stage'};
    const bits = new Uint8Array(engine.HEAPU8.buffer, out, width * height);
    const limit = engine._koch_preset_depth(msg.preset);
    return {width, height, limit, rgba: to_rgba(bits, width, height)};
}

// Engine memory holding a copy of the text, zero-terminated; free it.
function c_string(text) {
    const bytes = new TextEncoder().encode(text);
    const at = engine._malloc(bytes.length + 1);
    engine.HEAPU8.set(bytes, at);
    engine.HEAPU8[at + bytes.length] = 0;
    return at;
}

function js_string(at) {
    const heap = engine.HEAPU8;
    let end = at;
    while (heap[end])
        ++end;
    return new TextDecoder().decode(heap.subarray(at, end));
}

let curve_key = '';  // the curve the engine holds, as JSON

// Makes the request's curve the engine's; returns '' or why not.
function use_curve(curve) {
    const key = JSON.stringify(curve);
    if (key === curve_key)
        return '';
    let why;
    if (curve.generator) {
        const xy = curve.generator.flat();
        const at = engine._malloc(8 * xy.length);
        engine.HEAPF64.set(xy, at / 8);
        why = js_string(engine._koch_use_generator(curve.generator.length, at));
        engine._free(at);
    } else {
        why = js_string(engine._koch_use_preset(curve.preset));
    }
    curve_key = why ? '' : key;
    return why;
}

// Calls fn(width, height, cx, cy, zoom, depth) with the view's text in
// engine memory, after checking the view; returns fn's result, or
// {error} when the curve or view cannot be drawn.
function with_view(msg, fn) {
    const why = use_curve(msg.curve);
    if (why)
        return {error: why};
    const v = msg.view;
    const texts = [v.cx, v.cy, v.zoom].map(c_string);
    try {
        const args = [v.width, v.height, ...texts, v.depth];
        const problem = js_string(engine._koch_check_view(...args));
        return problem ? {error: problem} : fn(...args);
    } finally {
        texts.forEach((at) => engine._free(at));
    }
}

function curve(msg) {
    const why = use_curve(msg.curve);
    if (why)
        return {error: why};
    const at = engine._koch_curve_numbers() / 8;
    const n = engine.HEAPF64[at + 3];
    const numbers = Array.from(engine.HEAPF64.subarray(at, at + 4 + 2 * n));
    const points = [];
    for (let i = 0; i < n; ++i)
        points.push([numbers[4 + 2 * i], numbers[5 + 2 * i]]);
    return {ox: numbers[0], oy: numbers[1], scale: numbers[2], points};
}

function draw(msg) {
    return with_view(msg, (...args) => {
        const {width, height} = msg.view;
        const out = buffer_of(width * height);
        const complete = engine._koch_draw_view(...args, msg.max_parts || 0, out) === 1;
        const bits = new Uint8Array(engine.HEAPU8.buffer, out, width * height);
        return {width, height, complete, rgba: to_rgba(bits, width, height)};
    });
}

function svg(msg) {
    return with_view(msg, (...args) => {
        const count = engine._koch_trace_view(...args, msg.limit);
        if (count < 0)
            return {error: `the view has more than ${msg.limit} segments`};
        const at = engine._koch_segments() / 8;
        return {segments: engine.HEAPF64.slice(at, at + 4 * count)};
    });
}

const ops = {stage, curve, draw, svg};

// Requests that come while the module loads wait for it, in order.
const loading = create_engine();

self.onmessage = async (event) => {
    const msg = event.data;
    const op = ops[msg.op];
    try {
        engine = await loading;
    } catch {
        return;  // reported once, below
    }
    const reply = op ? op(msg) : {error: 'no such request'};
    reply.id = msg.id;
    const transfer = reply.rgba ? [reply.rgba] : reply.segments ? [reply.segments.buffer] : [];
    self.postMessage(reply, transfer);
};

try {
    engine = await loading;
    // One small view at once: the engine's code is compiled on first use,
    // which would otherwise fall on the first real frame.
    draw({curve: {preset: 1}, view: {width: 80, height: 60, cx: '', cy: '', zoom: '1', depth: -1}});
    self.postMessage({ready: true});
} catch (e) {
    self.postMessage({failed: String(e && e.message || e)});
}
