// Exact decimal numbers for the explorer's centre, which needs more
// digits than a double holds at deep zoom: value = n × 10^e, n a BigInt.

const grammar = /^([+-]?)(\d*)(?:\.(\d*))?(?:[eE]([+-]?\d+))?$/;

// Reads decimal text such as "-0.25" or "1.5e-80" (already checked).
export function parse(text) {
    const [, sign, whole, fraction = '', exp = '0'] = grammar.exec(text);
    return {n: BigInt(sign + (whole + fraction || '0')), e: Number(exp) - fraction.length};
}

// Any double, exactly as its shortest round-trip text.
export function from_number(x) {
    return parse(String(x));
}

export function add(a, b) {
    const e = Math.min(a.e, b.e);
    return {n: a.n * 10n ** BigInt(a.e - e) + b.n * 10n ** BigInt(b.e - e), e};
}

// The power of ten of the leading digit (0 for zero).
export function lead(a) {
    return a.n === 0n ? 0 : (a.n < 0n ? -a.n : a.n).toString().length - 1 + a.e;
}

// Rounded to a multiple of 10^e, halves away from zero.
export function round_to(a, e) {
    if (a.e >= e)
        return a;
    const unit = 10n ** BigInt(e - a.e);
    const half = unit / 2n;
    const n = a.n < 0n ? -((-a.n + half) / unit) : (a.n + half) / unit;
    return {n, e};
}

// As short text: plain while that is short, else digits with an exponent.
export function format(a) {
    let {n, e} = a;
    if (n === 0n)
        return '0';
    while (n % 10n === 0n) {
        n /= 10n;
        ++e;
    }
    const sign = n < 0n ? '-' : '';
    const digits = (n < 0n ? -n : n).toString();
    if (e >= 0 && e <= 6)
        return sign + digits + '0'.repeat(e);
    if (e < 0 && -e <= digits.length + 6) {
        const padded = digits.padStart(-e + 1, '0');
        return `${sign}${padded.slice(0, e)}.${padded.slice(e)}`;
    }
    return `${sign}${digits}e${e}`;
}
