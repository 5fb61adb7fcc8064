/**
 * The two-colour split of RGB samples (three floats each): the darkest and
 * the lightest sample by R + G + B start two centres; each repetition puts
 * every sample with the nearer centre (squared RGB distance, a tie with the
 * dark one) and moves each non-empty cluster's centre to its mean.
 */
export interface TwoColours {
  readonly dark: Float64Array;
  readonly light: Float64Array;
  /** Samples in the dark and the light cluster of the last assignment. */
  readonly darkCount: number;
  readonly lightCount: number;
}

const nearerDark = (s: ArrayLike<number>, i: number, dark: Float64Array, light: Float64Array): boolean => {
  let dd = 0;
  let dl = 0;
  for (let c = 0; c < 3; c++) {
    dd += (s[i + c] - dark[c]) ** 2;
    dl += (s[i + c] - light[c]) ** 2;
  }
  return dd <= dl;
};

export function splitTwo(samples: ArrayLike<number>, count: number, repetitions: number): TwoColours {
  let lo = 0;
  let hi = 0;
  for (let i = 1; i < count; i++) {
    const sum = samples[i * 3] + samples[i * 3 + 1] + samples[i * 3 + 2];
    if (sum < samples[lo * 3] + samples[lo * 3 + 1] + samples[lo * 3 + 2]) lo = i;
    if (sum > samples[hi * 3] + samples[hi * 3 + 1] + samples[hi * 3 + 2]) hi = i;
  }
  const dark = Float64Array.of(samples[lo * 3], samples[lo * 3 + 1], samples[lo * 3 + 2]);
  const light = Float64Array.of(samples[hi * 3], samples[hi * 3 + 1], samples[hi * 3 + 2]);
  let darkCount = 0;
  let lightCount = 0;
  const sums = new Float64Array(6);
  for (let rep = 0; rep < repetitions; rep++) {
    sums.fill(0);
    darkCount = 0;
    for (let i = 0; i < count; i++) {
      const d = nearerDark(samples, i * 3, dark, light);
      if (d) darkCount++;
      for (let c = 0; c < 3; c++) sums[(d ? 0 : 3) + c] += samples[i * 3 + c];
    }
    lightCount = count - darkCount;
    for (let c = 0; c < 3; c++) {
      if (darkCount) dark[c] = sums[c] / darkCount;
      if (lightCount) light[c] = sums[3 + c] / lightCount;
    }
  }
  return { dark, light, darkCount, lightCount };
}

const rgbDistance = (a: Float64Array, b: Float64Array) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);

/** Per-channel medians (element n >> 1 of each ascending channel) of the chosen samples; null when none. */
export function channelMedians(
  samples: ArrayLike<number>,
  count: number,
  take: (i: number) => boolean,
): Float64Array | null {
  const channels = [new Float64Array(count), new Float64Array(count), new Float64Array(count)];
  let n = 0;
  for (let i = 0; i < count; i++) {
    if (!take(i)) continue;
    for (let c = 0; c < 3; c++) channels[c][n] = samples[i * 3 + c];
    n++;
  }
  if (n === 0) return null;
  return Float64Array.from(channels, (ch) => ch.subarray(0, n).sort()[n >> 1]);
}

export interface EvenColour {
  /** Per-channel medians of all samples (centres under 30 apart) or of the larger cluster (the dark one on a tie). */
  readonly rgb: Float64Array;
  /** Samples that made the colour, out of all. */
  readonly share: number;
  /** Whether a sample belongs to the colour's samples. */
  readonly member: (i: number) => boolean;
}

/**
 * The colour of an area that should be one colour: split in two with five
 * repetitions, then all samples when the centres are under 30 apart, else
 * the larger cluster's samples (nearer its centre).
 */
export function evenColour(samples: ArrayLike<number>, count: number): EvenColour | null {
  if (count === 0) return null;
  const split = splitTwo(samples, count, 5);
  if (rgbDistance(split.dark, split.light) < 30)
    return { rgb: channelMedians(samples, count, () => true)!, share: 1, member: () => true };
  const darkMain = split.darkCount >= split.lightCount;
  const member = (i: number) => nearerDark(samples, i * 3, split.dark, split.light) === darkMain;
  const rgb = channelMedians(samples, count, member) ?? (darkMain ? split.dark : split.light);
  return { rgb, share: Math.max(split.darkCount, split.lightCount) / count, member };
}

/** A cell's colours: uniform below 30 apart, else the larger cluster's median, the other centre and the cover. */
export function cellColours(samples: Float32Array): { rgb: Float64Array; other: Float64Array; cover: number } {
  const split = splitTwo(samples, 81, 4);
  if (rgbDistance(split.dark, split.light) < 30) {
    const inner = (i: number) => {
      const x = i % 9;
      const y = (i - x) / 9;
      return x >= 2 && x <= 6 && y >= 2 && y <= 6;
    };
    const rgb = channelMedians(samples, 81, inner)!;
    return { rgb, other: rgb, cover: 1 };
  }
  const darkMain = split.darkCount >= split.lightCount;
  const main = darkMain ? split.dark : split.light;
  const rgb =
    channelMedians(samples, 81, (i) => nearerDark(samples, i * 3, split.dark, split.light) === darkMain) ?? main;
  return {
    rgb,
    other: Float64Array.from(darkMain ? split.light : split.dark),
    cover: Math.max(split.darkCount, split.lightCount) / 81,
  };
}

export { rgbDistance };
