import { useRef, type KeyboardEvent, type PointerEvent } from "react";
import { updatePicture, type LayerPlace } from "../../../photo";
import { useCore } from "../../../shell/core";
import type { CropHandle } from "../settings/crop";
import { draggedPlace, FRAME_HANDLES, placeForKey, placePercents, seenPlace } from "./frames";
import type { ScreenPicture } from "./pictures";
import "./pictures.css";

interface LayerFramesProps {
  readonly pictures: readonly ScreenPicture[];
  readonly selectedId: number;
  readonly rotation: number;
  readonly onSelect: (id: number) => void;
  readonly onPictures: (pictures: readonly ScreenPicture[]) => void;
}

/**
 * The pictures' frames over the combined preview: focusing or pressing one
 * selects its picture, dragging moves it, the selected one's corners
 * resize it, and keys move and resize it with the new place announced.
 */
export function LayerFrames({ pictures, selectedId, rotation, onSelect, onPictures }: LayerFramesProps) {
  const { t, overlays } = useCore();
  const surface = useRef<HTMLDivElement>(null);
  const drag = useRef<{ id: number; handle: CropHandle; x: number; y: number; start: LayerPlace } | null>(null);
  const total = pictures.length;

  const down = (picture: ScreenPicture, handle: CropHandle) => (event: PointerEvent<HTMLElement>) => {
    if (event.button !== 0) return;
    event.stopPropagation();
    onSelect(picture.id);
    surface.current?.setPointerCapture?.(event.pointerId);
    drag.current = { id: picture.id, handle, x: event.clientX, y: event.clientY, start: picture.place };
  };
  const move = (event: PointerEvent<HTMLElement>) => {
    const d = drag.current;
    const box = surface.current?.getBoundingClientRect();
    if (!d || !box || box.width === 0 || box.height === 0) return;
    const dx = (event.clientX - d.x) / box.width;
    const dy = (event.clientY - d.y) / box.height;
    onPictures(updatePicture(pictures, d.id, { place: draggedPlace(d.start, rotation, d.handle, dx, dy) }));
  };
  const up = () => {
    drag.current = null;
  };
  const key = (picture: ScreenPicture) => (event: KeyboardEvent<HTMLElement>) => {
    const place = placeForKey(picture.place, rotation, event.key, event.shiftKey);
    if (!place) return;
    event.preventDefault();
    onPictures(updatePicture(pictures, picture.id, { place }));
    overlays.announce(t("photo.layer.position", { name: picture.name, ...placePercents(place, rotation) }));
  };

  const pct = (v: number) => `${v * 100}%`;
  return (
    <div ref={surface} className="vq-compose__frames" onPointerMove={move} onPointerUp={up} onPointerCancel={up}>
      {pictures.map((picture, i) => {
        const seen = seenPlace(picture.place, rotation);
        const selected = picture.id === selectedId;
        return (
          <div
            key={picture.id}
            className="vq-compose__frame"
            data-selected={selected || undefined}
            role="group"
            tabIndex={0}
            aria-label={t("photo.layer.frame", { name: picture.name, n: i + 1, total })}
            style={{ left: pct(seen.x), top: pct(seen.y), width: pct(seen.width), height: pct(seen.height) }}
            onPointerDown={down(picture, "frame")}
            onFocus={() => onSelect(picture.id)}
            onKeyDown={key(picture)}
          >
            <span className="vq-compose__name" aria-hidden="true">
              {picture.name}
            </span>
            {selected &&
              FRAME_HANDLES.map((h) => (
                <span
                  key={h}
                  className="vq-crop__handle"
                  data-handle={h}
                  aria-hidden="true"
                  onPointerDown={down(picture, h)}
                />
              ))}
          </div>
        );
      })}
    </div>
  );
}
