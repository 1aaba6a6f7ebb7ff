// The page's pure modules under node, without a browser: the hash state
// and the exact decimals of the explorer's centre.
import {describe, test} from 'node:test';
import assert from 'node:assert/strict';
import * as decimal from '../decimal.js';
import {default_state, format_hash, parse_hash} from '../hash.js';

describe('decimal', () => {
    const sum = (a, b) => decimal.format(decimal.add(decimal.parse(a), decimal.parse(b)));
    test('sums are exact where doubles are not', () => {
        assert.equal(sum('0.1', '0.2'), '0.3');
        // 1 + 10^-100: a one, 99 zeros and a one after the point.
        assert.equal(sum('1', '1e-100'), '1.' + '0'.repeat(99) + '1');
        assert.equal(sum('-0.25', '0.25'), '0');
    });
    test('rounding goes half away from zero', () => {
        for (const [text, e, want] of [['0.125', -2, '0.13'], ['-0.125', -2, '-0.13'], ['0.124', -2, '0.12'],
                                       ['7', -3, '7']])
            assert.equal(decimal.format(decimal.round_to(decimal.parse(text), e)), want, text);
    });
    test('formatting: plain while short, else with an exponent', () => {
        for (const [text, want] of [['1500', '1500'], ['1e7', '1e7'], ['0.000120', '0.00012'],
                                    ['12e-30', '12e-30'], ['-3.50', '-3.5']])
            assert.equal(decimal.format(decimal.parse(text)), want, text);
        assert.equal(decimal.format(decimal.from_number(0.1)), '0.1');
    });
    test('the leading digit\'s power of ten', () => {
        for (const [text, want] of [['1', 0], ['-950', 2], ['0.012', -2], ['12e-30', -29]])
            assert.equal(decimal.lead(decimal.parse(text)), want, text);
    });
});

describe('hash', () => {
    test('an empty hash is the viewer on preset 1', () => {
        assert.deepEqual(parse_hash(''), {state: default_state('view'), error: ''});
    });
    test('a full explorer hash reads and writes back the same', () => {
        const hash = '#mode=explore&g=0,0;0.5,0.5;1,0&c=0.5,-0.25&z=1e100&d=pixel';
        const {state, error} = parse_hash(hash);
        assert.equal(error, '');
        assert.deepEqual(state.generator, [[0, 0], [0.5, 0.5], [1, 0]]);
        assert.deepEqual(state.center, ['0.5', '-0.25']);
        assert.equal(format_hash(state), hash);
        assert.equal(format_hash(parse_hash('#p=3').state), '#p=3');
        assert.equal(parse_hash('#mode=explore&p=2&d=7').state.depth, 7);
        assert.equal(parse_hash(`#mode=explore&c=0.00${'7'.repeat(130)},0`).error, '', '130 digits after zeros');
    });
    test('refusals name the problem and give the default of the mode', () => {
        const cases = [
            ['#p=9', 'view'], ['#p=1&p=1', 'view'], ['#x=1', 'view'], ['#p', 'view'], ['#p=1%20', 'view'],
            ['#p=1&c=0,0', 'view'], ['#mode=show', 'view'],
            ['#mode=explore&d=30', 'explore'], ['#mode=explore&d=07x', 'explore'],
            ['#mode=explore&z=1e121', 'explore'], ['#mode=explore&z=0', 'explore'],
            ['#mode=explore&g=0,0', 'explore'], ['#mode=explore&g=0,0;1', 'explore'],
            ['#mode=explore&g=0,0;1e999,0', 'explore'], ['#mode=explore&c=1,2,3', 'explore'],
            ['#mode=explore&c=.,0', 'explore'], ['#mode=explore&p=1&g=0,0;1,0', 'explore'],
            [`#mode=explore&c=0.${'9'.repeat(131)},0`, 'explore'],
            [`#mode=explore&z=${'1'.repeat(100000)}`, 'explore'],
        ];
        for (const [hash, mode] of cases) {
            const {state, error} = parse_hash(hash);
            assert.notEqual(error, '', hash.slice(0, 60));
            assert.deepEqual(state, default_state(mode), hash.slice(0, 60));
        }
    });
});
