// The garment videos the end-to-end test makes: drafted garments, their
// scenes and the options, the same on the test page (which encodes them in
// the video worker) and in Node (which paints the frames to compare).
import { buildGarmentScene } from "../../garments/scene";
import { draftedSet } from "../../garments/scene/testing/sets";
import type { GarmentScene } from "../../video/garment";
import type { VideoJobOptions } from "../../video/jobs";
import type { ProductLogos } from "../../video/timelapse";

export interface GarmentVideoCase {
  readonly name: string;
  readonly garment: string;
  readonly input: Record<string, unknown>;
  readonly seconds: number;
  readonly fps: number;
}

export const GARMENT_VIDEOS: readonly GarmentVideoCase[] = [
  { name: "beanie", garment: "beanie-hat", input: {}, seconds: 10, fps: 24 },
  { name: "jacket", garment: "varsity-jacket-mens", input: {}, seconds: 15, fps: 30 },
];

/** The drafted garment's scene; throws when the scene builder makes none. */
export function garmentVideoScene(which: GarmentVideoCase): GarmentScene {
  const { set, pictures } = draftedSet(which.garment, which.input);
  const built = buildGarmentScene(set, pictures);
  if (!built) throw new Error(`no scene of ${which.garment}`);
  return built.scene;
}

/** A vertical video at full size with both cards and the label. */
export function garmentVideoOptions(which: GarmentVideoCase, logos: ProductLogos): VideoJobOptions {
  return {
    shape: "vertical",
    fps: which.fps,
    seconds: which.seconds,
    holdSeconds: 1.5,
    endCardSeconds: 1.5,
    marrowlaceCardSeconds: 1.5,
    speed: "speedsUp",
    look: "finished",
    brand: { businessName: "Thistle & Loop", logo: null },
    marrowlaceLogos: logos,
    previewLabel: "Digital preview",
    bitrate: 6_000_000,
  };
}

/** Bytes as base64 text, for a page to hand a file back to the test. */
export function base64Of(bytes: Uint8Array): string {
  let text = "";
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(text);
}
