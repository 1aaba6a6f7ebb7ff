// koch-render's limits, by name, as its source states them
// (src/curve/limits.h): the numbers that the engine hands the page, for
// tests that read the page's modules without the engine.
import {readFileSync} from 'node:fs';

export function koch_limits() {
    const header = readFileSync(new URL('../../src/curve/limits.h', import.meta.url), 'utf8');
    const limits = {};
    for (const [, name, value] of header.matchAll(/constexpr\s+(?:int|double|std::size_t)\s+(\w+)\s*=\s*([^;]+);/g)) {
        const number = Number(value.replaceAll("'", ''));
        if (Number.isFinite(number))
            limits[name] = number;
    }
    return limits;
}
