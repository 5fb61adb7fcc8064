import { useEffect, useRef, useState } from "react";
import { Button } from "../../shell/components";
import type { Translate } from "../../shell/text";
import type { RgbaPicture } from "../../render";
import { clockText } from "./settings";

/** What the stage plays: any frame on request. */
export interface PreviewSource {
  readonly frameCount: number;
  frame(index: number): RgbaPicture;
}

export interface PreviewProps {
  readonly video: PreviewSource;
  readonly fps: number;
  /** Frames a step: 1, 2 or 4. */
  readonly rate: number;
  readonly playing: boolean;
  readonly onPlaying: (playing: boolean) => void;
  readonly t: Translate;
}

/** The frame after `frame` at `rate` frames a step, wrapping at the end. */
export const nextFrame = (frame: number, rate: number, count: number): number => (frame + rate) % Math.max(1, count);

/**
 * The preview stage: the current frame in a canvas of its size, a play and
 * pause button, the position slider and the time. While playing, the frame
 * advances by the rate on a display refresh once a frame's time has passed.
 */
export function Preview({ video, fps, rate, playing, onPlaying, t }: PreviewProps) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const [frame, setFrame] = useState(0);
  const shown = Math.min(frame, video.frameCount - 1);

  useEffect(() => setFrame(0), [video]);

  useEffect(() => {
    const target = canvas.current;
    const context = target?.getContext("2d");
    if (!target || !context) return;
    const picture = video.frame(shown);
    target.width = picture.width;
    target.height = picture.height;
    context.putImageData(
      new ImageData(picture.data as Uint8ClampedArray<ArrayBuffer>, picture.width, picture.height),
      0,
      0,
    );
  }, [video, shown]);

  useEffect(() => {
    if (!playing) return;
    let last = performance.now();
    let request = 0;
    const tick = (now: number) => {
      if (now - last >= 1000 / fps) {
        last = now;
        setFrame((f) => nextFrame(f, rate, video.frameCount));
      }
      request = requestAnimationFrame(tick);
    };
    request = requestAnimationFrame(tick);
    return () => cancelAnimationFrame(request);
  }, [playing, fps, rate, video]);

  const time = t("video.time", { now: clockText(shown / fps), total: clockText(video.frameCount / fps) });
  return (
    <div className="vq-timelapse__player">
      <canvas ref={canvas} className="vq-timelapse__canvas" aria-label={t("video.preview")} role="img" />
      <div className="vq-timelapse__controls">
        <Button icon={playing ? "pause" : "play"} onClick={() => onPlaying(!playing)}>
          {t(playing ? "video.pause" : "video.play")}
        </Button>
        <input
          type="range"
          className="vq-timelapse__scrub"
          aria-label={t("video.scrub")}
          min={0}
          max={video.frameCount - 1}
          value={shown}
          onChange={(event) => {
            onPlaying(false);
            setFrame(Number(event.target.value));
          }}
        />
        <span className="vq-timelapse__time" role="timer" aria-label={time}>
          {time}
        </span>
      </div>
    </div>
  );
}
