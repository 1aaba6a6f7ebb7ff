// One instance of the WebAssembly build of bridge.cpp, with what its C
// functions take and give marshalled: memory reused between calls, text
// and a curve's numbers. The worker draws through one; the page holds
// one of its own for the answers it needs at once, such as the stages a
// curve can be drawn to, without a round trip to a busy worker.

// The bits of each flag letter, as bridge.cpp's shape_of reads them.
const flag_bits = {p: 0, m: 1, r: 2, b: 3};

export class Bridge {
    // engine: the instantiated module (koch_engine.js).
    constructor(engine) {
        this.engine = engine;
        this.areas = new Map();  // name -> {at, bytes}: engine memory reused between requests
    }

    // Engine memory of at least `bytes` for one use, kept for the next.
    area(name, bytes) {
        const held = this.areas.get(name);
        if (held && held.bytes >= bytes)
            return held.at;
        if (held)
            this.engine._free(held.at);
        const at = this.engine._malloc(bytes);
        this.areas.set(name, {at, bytes});
        return at;
    }

    // The text as UTF-8, zero-terminated, in engine memory of its own; free it.
    c_string(text) {
        const bytes = new TextEncoder().encode(text);
        const at = this.engine._malloc(bytes.length + 1);
        this.engine.HEAPU8.set(bytes, at);
        this.engine.HEAPU8[at + bytes.length] = 0;
        return at;
    }

    js_string(at) {
        const heap = this.engine.HEAPU8;
        let end = at;
        while (heap[end])
            ++end;
        return new TextDecoder().decode(heap.subarray(at, end));
    }

    // The curve's numbers in engine memory (bridge.cpp's shape_of and
    // curve_of): n, ox, oy, scale (0: to be placed), x, y of each point,
    // each segment's flag, then the initiator's m points (0: none) and
    // x, y of each.
    curve_numbers(curve) {
        const p = curve.placement;
        const segments = curve.points.length - 1;
        const flags = Array.from({length: segments}, (_, i) => flag_bits[curve.flags?.[i] ?? 'p'] ?? -1);
        const initiator = curve.initiator ?? [];
        const numbers = [curve.points.length, p ? p.ox : 0, p ? p.oy : 0, p ? p.scale : 0, ...curve.points.flat(),
                         ...flags, initiator.length, ...initiator.flat()];
        const at = this.area('curve', 8 * numbers.length);
        this.engine.HEAPF64.set(numbers, at / 8);
        return at;
    }

    // Why stage `depth` of the curve cannot be drawn, or '': the
    // engine's own rule and words.
    check_stage(curve, depth) {
        return this.js_string(this.engine._koch_check_stage(this.curve_numbers(curve), depth));
    }
}
