import { createContext, useContext, useEffect, useMemo, useRef, type PointerEvent, type ReactNode } from "react";
import { useBoxSize } from "../../shell/components";
import { fitStage, useScreenRatio } from "./stage-fit";
import { StageOverlay, type StageShape } from "./StageOverlay";
import "./photo-tools.css";

/** The photo a stage shows: the working picture's size (the coordinates of taps, shapes and markers) and the display copy drawn. */
export interface StagePicture {
  readonly width: number;
  readonly height: number;
  readonly display: CanvasImageSource | null;
  readonly displayWidth: number;
  readonly displayHeight: number;
}

/** What a marker on the stage needs: CSS pixels per picture pixel, and the picture's size to stay inside. */
export interface StageGeometry {
  readonly scale: number;
  readonly width: number;
  readonly height: number;
}

const StageContext = createContext<StageGeometry | null>(null);

export function useStageGeometry(): StageGeometry {
  const geometry = useContext(StageContext);
  if (!geometry) throw new Error("A photo marker belongs on a photo stage.");
  return geometry;
}

export interface PhotoStageProps {
  readonly picture: StagePicture;
  /** The tool's name for the photo (what a tap on it does, when it takes taps). */
  readonly label: string;
  readonly shapes?: readonly StageShape[];
  /** Makes the photo take taps: told where the primary button was released, in fractions 0–1 of the picture. */
  readonly onTap?: (x: number, y: number) => void;
  /** Markers and tags over the photo. */
  readonly children?: ReactNode;
}

const clamp01 = (value: number) => Math.min(1, Math.max(0, value));

/**
 * The photo fitted into the space the stage has, drawn at the screen's
 * pixel ratio (at most 2) with high-quality smoothing, the shapes over it
 * in picture coordinates, and the markers above.
 */
export function PhotoStage({ picture, label, shapes = [], onTap, children }: PhotoStageProps) {
  const { element, box } = useBoxSize<HTMLDivElement>();
  const ratio = useScreenRatio();
  const fit = fitStage(box, { width: picture.displayWidth, height: picture.displayHeight });
  const canvas = useRef<HTMLCanvasElement>(null);

  useEffect(() => {
    const target = canvas.current;
    if (!target || fit.width === 0) return;
    target.width = Math.round(fit.width * ratio);
    target.height = Math.round(fit.height * ratio);
    const context = target.getContext("2d");
    if (!context || !picture.display) return;
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = "high";
    context.drawImage(picture.display, 0, 0, target.width, target.height);
  }, [picture.display, fit.width, fit.height, ratio]);

  const scale = fit.width / picture.width;
  const geometry = useMemo(
    () => ({ scale, width: picture.width, height: picture.height }),
    [scale, picture.width, picture.height],
  );

  const tap = (event: PointerEvent<HTMLDivElement>) => {
    if (!onTap || event.button !== 0 || event.isPrimary === false) return;
    const rect = event.currentTarget.getBoundingClientRect();
    if (rect.width <= 0 || rect.height <= 0) return;
    onTap(clamp01((event.clientX - rect.left) / rect.width), clamp01((event.clientY - rect.top) / rect.height));
  };

  return (
    <div ref={element} className="vq-photo-stage">
      {fit.width > 0 ? (
        <div
          className="vq-photo-stage__frame"
          style={{
            width: fit.width,
            height: fit.height,
            left: Math.floor((box.width - fit.width) / 2),
            top: Math.floor((box.height - fit.height) / 2),
          }}
        >
          <div
            className="vq-photo-stage__photo"
            role={onTap ? "button" : "img"}
            aria-label={label}
            data-tappable={onTap ? true : undefined}
            onPointerUp={onTap ? tap : undefined}
          >
            <canvas ref={canvas} className="vq-photo-stage__canvas" />
            <StageOverlay shapes={shapes} width={picture.width} height={picture.height} />
          </div>
          <StageContext.Provider value={geometry}>{children}</StageContext.Provider>
        </div>
      ) : null}
    </div>
  );
}
