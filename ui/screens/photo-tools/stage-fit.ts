// The photo stage's sizes: the display picture fitted into the space there
// is, and the canvas's pixels behind it.
import { useEffect, useState } from "react";

export interface Size {
  readonly width: number;
  readonly height: number;
}

/** The display picture at the largest scale that fits the box, in whole CSS pixels; nothing for an empty box. */
export function fitStage(box: Size, picture: Size): Size {
  if (box.width <= 0 || box.height <= 0 || picture.width <= 0 || picture.height <= 0) return { width: 0, height: 0 };
  const scale = Math.min(box.width / picture.width, box.height / picture.height);
  return {
    width: Math.max(1, Math.floor(picture.width * scale)),
    height: Math.max(1, Math.floor(picture.height * scale)),
  };
}

/** Device pixels drawn per CSS pixel: the screen's ratio, at most 2. */
export const MAX_STAGE_RATIO = 2;

const screenRatio = () => (typeof window !== "undefined" && window.devicePixelRatio) || 1;

/** The screen's pixel ratio, followed as the window moves to another screen or is zoomed. */
export function useScreenRatio(): number {
  const [ratio, setRatio] = useState(screenRatio);
  useEffect(() => {
    if (typeof window.matchMedia !== "function") return;
    const query = window.matchMedia(`(resolution: ${ratio}dppx)`);
    const changed = () => setRatio(screenRatio());
    query.addEventListener("change", changed);
    return () => query.removeEventListener("change", changed);
  }, [ratio]);
  return Math.min(MAX_STAGE_RATIO, ratio);
}
