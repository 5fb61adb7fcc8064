// Reed-Solomon codes over GF(2^8) with the field polynomial x^8 + x^4 + x^3 + x^2 + 1.

const EXP = new Uint8Array(512);
const LOG = new Uint8Array(256);
{
  let x = 1;
  for (let i = 0; i < 255; i++) {
    EXP[i] = x;
    LOG[x] = i;
    x <<= 1;
    if (x & 0x100) x ^= 0x11d;
  }
  for (let i = 255; i < 512; i++) EXP[i] = EXP[i - 255];
}

function multiply(a: number, b: number): number {
  return a === 0 || b === 0 ? 0 : EXP[LOG[a] + LOG[b]];
}

/**
 * The generator polynomial with roots α^0 … α^(degree − 1), α = 2, as its
 * coefficients from the highest power down, the leading 1 left out.
 */
function generator(degree: number): Uint8Array {
  const poly = new Uint8Array(degree);
  poly[degree - 1] = 1;
  let root = 1;
  for (let i = 0; i < degree; i++) {
    for (let j = 0; j < degree; j++) {
      poly[j] = multiply(poly[j], root);
      if (j + 1 < degree) poly[j] ^= poly[j + 1];
    }
    root = multiply(root, 2);
  }
  return poly;
}

const generators = new Map<number, Uint8Array>();

/** The error-correction codewords of one block: the remainder of data · x^n by the generator. */
export function reedSolomonRemainder(data: Uint8Array, degree: number): Uint8Array {
  let gen = generators.get(degree);
  if (!gen) generators.set(degree, (gen = generator(degree)));
  const rem = new Uint8Array(degree);
  for (const byte of data) {
    const factor = byte ^ rem[0];
    rem.copyWithin(0, 1);
    rem[degree - 1] = 0;
    for (let i = 0; i < degree; i++) rem[i] ^= multiply(gen[i], factor);
  }
  return rem;
}
