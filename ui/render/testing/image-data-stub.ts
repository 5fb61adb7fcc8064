// node has no ImageData; the one-pixel-per-cell maps only need a holder of
// their pixels. Importing this module installs one when none exists.
globalThis.ImageData ??= class {
  constructor(
    readonly data: Uint8ClampedArray,
    readonly width: number,
    readonly height: number,
  ) {}
} as unknown as typeof ImageData;
