// One instance of the WebAssembly build of bridge.cpp, with what its C
// functions take and give marshalled: memory reused between calls, text,
// and curves. The worker draws through one; the page holds one of its
// own for the engine's facts, asked for at once where they are needed.
//
// Every call of the engine answers '' or why it could not (call()
// below); results come back in memory that the caller passes in.
//
// A curve on the page is {preset, points, flags, initiator, placement}:
// the preset it comes from (1 .. the number of presets, or 0), its
// generator's points [[x, y], ...], one flag letter a segment ('' for
// all plain), its initiator [[x, y], ...] or null, and its placement
// {ox, oy, scale, width, height} (width x height: the picture it is
// for, its frame) or null for one the engine works out. Across the
// bridge it is one array of numbers, in both directions:
//   preset, ox, oy, scale (0: to be placed; written back once placed),
//   the frame's width and height (for a curve to be placed, the picture
//   to place it in),
//   n, then x, y of each of its n points,
//   the bits of each of its n - 1 segments' flags (the facts' flags),
//   m, then x, y of each of its initiator's m points (0: none).

// The curve as numbers; `flags` are the facts' flags, `place_in` [width,
// height] the picture to place a curve without a placement in.
export function curve_numbers(curve, flags, place_in) {
    const p = curve.placement;
    const bits = (letter) => flags.find((f) => f.letter === letter)?.bits ?? -1;
    const segments = curve.points.length - 1;
    const initiator = curve.initiator ?? [];
    const [width, height] = p ? [p.width, p.height] : place_in;
    return [curve.preset ?? 0, p ? p.ox : 0, p ? p.oy : 0, p ? p.scale : 0, width, height, curve.points.length,
            ...curve.points.flat(),
            ...Array.from({length: segments}, (_, i) => (curve.flags ? bits(curve.flags[i]) : 0)),
            initiator.length, ...initiator.flat()];
}

// The curve of numbers in that layout; the flags '' when all are plain.
export function curve_of(numbers, flags) {
    let at = 0;
    const next = () => numbers[at++];
    const pairs = (count) => Array.from({length: count}, () => [next(), next()]);
    const [preset, ox, oy, scale, width, height, n] = [next(), next(), next(), next(), next(), next(), next()];
    const points = pairs(n);
    const letters = Array.from({length: n - 1}, () => {
        const b = next();
        return flags.find((f) => f.bits === b).letter;
    });
    const initiator = pairs(next());
    return {preset, points, flags: letters.every((l) => l === flags[0].letter) ? '' : letters.join(''),
            initiator: initiator.length ? initiator : null, placement: scale ? {ox, oy, scale, width, height} : null};
}

export class Bridge {
    // engine: the instantiated module (koch_engine.js). Reads the
    // engine's facts at once: {limits, depth_pixel, flags, presets,
    // curves, colours, palettes}, the curves as page curves.
    constructor(engine) {
        this.engine = engine;
        this.areas = new Map();  // name -> {at, bytes}: engine memory reused between requests
        const facts = JSON.parse(this.text_call('facts'));
        for (const list of [facts.presets, facts.curves])
            for (const item of list)
                item.curve = curve_of(item.curve, facts.flags);
        this.facts = facts;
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

    // Calls the engine's koch_NAME with `args`; returns '' or why not.
    call(name, ...args) {
        return this.js_string(this.engine[`_koch_${name}`](...args));
    }

    // Calls koch_NAME, whose result is text, with `args` and the text's
    // place; returns the text's bytes, a copy. Throws Error(why) when
    // the engine refuses.
    bytes_call(name, ...args) {
        const place = this.area('text', 2 * 8);
        const why = this.call(name, ...args, place);
        if (why)
            throw new Error(why);
        const [at, length] = this.engine.HEAPF64.subarray(place / 8, place / 8 + 2);
        return this.engine.HEAPU8.slice(at, at + length);
    }

    text_call(name, ...args) {
        return new TextDecoder().decode(this.bytes_call(name, ...args));
    }

    // The curve's numbers in engine memory; the engine may write its
    // placement back there (placement_at). A curve without a placement
    // is to be placed in `place_in`, [width, height], by default the
    // engine's picture at zoom 1.
    curve_numbers(curve, place_in) {
        const {picture_width, picture_height} = this.facts.limits;
        const numbers = curve_numbers(curve, this.facts.flags, place_in ?? [picture_width, picture_height]);
        const at = this.area('curve', 8 * numbers.length);
        this.engine.HEAPF64.set(numbers, at / 8);
        return at;
    }

    placement_at(at) {
        const [ox, oy, scale, width, height] = this.engine.HEAPF64.subarray(at / 8 + 1, at / 8 + 6);
        return {ox, oy, scale, width, height};
    }

    // The engine's facts of a curve (facts.h): {segments, fitted,
    // plain_copies, stages, deepest_stage, dimension, longest_step,
    // barely_contracts, parts_to_pixel}. Throws Error(why) for a curve
    // that is not one.
    curve_facts(curve) {
        return JSON.parse(this.text_call('curve_facts', this.curve_numbers(curve)));
    }
}
