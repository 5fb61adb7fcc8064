import { useEffect, useId, useRef } from "react";
import {
  canAddPicture,
  MAX_SET_PIXELS,
  movePicture,
  updatePicture,
  type Arrangement,
  type PictureBlend,
  type PictureFit,
} from "../../../photo";
import { Button, IconButton, SegmentedControl, Slider } from "../../../shell/components";
import { useCore } from "../../../shell/core";
import type { DisplayPicture } from "../kit/picture";
import { NamedControl } from "../kit/NamedControl";
import { usedMegapixels, type ScreenPicture } from "./pictures";
import type { Pictures } from "./use-pictures";
import "./pictures.css";

/** Side of a thumbnail, in CSS pixels. */
const THUMB_SIDE = 44;
const ARRANGEMENTS: readonly Arrangement[] = ["row", "column", "grid", "stack"];
const BLENDS: readonly PictureBlend[] = ["normal", "multiply", "screen"];
const FITS: readonly PictureFit[] = ["cover", "contain"];

/** A square filled with the picture's display copy (cut to the square, centred), drawn at the screen's pixel density. */
function Thumb({ display }: { readonly display: DisplayPicture | null }) {
  const canvas = useRef<HTMLCanvasElement>(null);
  useEffect(() => {
    const element = canvas.current;
    const context = element?.getContext("2d");
    if (!element || !context || !display) return;
    const side = Math.round(THUMB_SIDE * (window.devicePixelRatio || 1));
    element.width = element.height = side;
    const scale = side / Math.min(display.width, display.height);
    const w = display.width * scale;
    const h = display.height * scale;
    context.drawImage(display, (side - w) / 2, (side - h) / 2, w, h);
  }, [display]);
  return <canvas ref={canvas} className="vq-photo__thumb-picture" aria-hidden="true" />;
}

/**
 * The crop step's pictures: the strip of thumbnails (choosing one selects
 * it), Add a picture, the megapixels in use, and with several pictures the
 * arrangement and the selected picture's fade, mix, fit, order and removal.
 */
export function PicturesSection({
  pictures,
  cropped,
  hint = true,
}: {
  readonly pictures: Pictures;
  readonly cropped: boolean;
  /** The one-picture hint about adding more (portraits go without it). */
  readonly hint?: boolean;
}) {
  const { t } = useCore();
  const id = useId();
  const { state } = pictures;
  const list = state.pictures;
  const several = list.length > 1;
  const index = list.findIndex((p) => p.id === state.selectedId);
  const selected = list[index] as ScreenPicture | undefined;
  const change = (changes: Partial<Omit<ScreenPicture, "id">>) =>
    selected && pictures.setPictures(updatePicture(list, selected.id, changes));
  return (
    <fieldset className="vq-photo__group vq-photo__pictures">
      <legend className="vq-photo__question">{t("photo.pictures.label")}</legend>
      <ul className="vq-photo__strip">
        {list.map((p, i) => (
          <li key={p.id} className="vq-photo__layer">
            <button
              type="button"
              className="vq-photo__thumb"
              aria-pressed={p.id === state.selectedId}
              aria-label={t("photo.pictures.item", { name: p.name, n: i + 1, total: list.length })}
              onClick={() => pictures.select(p.id)}
            >
              <Thumb display={p.display} />
            </button>
            {several && (
              <IconButton
                icon="x"
                size="sm"
                label={t("photo.pictures.remove", { name: p.name })}
                onClick={() => pictures.remove(p.id)}
              />
            )}
          </li>
        ))}
      </ul>
      <Button
        icon="plus"
        disabled={state.adding || canAddPicture(list, 1, 1) !== null}
        aria-busy={state.adding}
        onClick={() => pictures.add()}
      >
        {t(state.adding ? "photo.pictures.adding" : "photo.pictures.add")}
      </Button>
      {(several || hint) && (
        <p className="vq-photo__note">
          {several
            ? t("photo.pictures.using", { mp: usedMegapixels(list), max: MAX_SET_PIXELS / 1_000_000 })
            : t("photo.pictures.hint")}
        </p>
      )}
      {several && (
        <>
          <NamedControl label={t("photo.arrange")}>
            <SegmentedControl<Arrangement>
              label={t("photo.arrange")}
              options={ARRANGEMENTS.map((value) => ({ value, label: t(`photo.arrange.${value}`) }))}
              value={state.arrangement}
              onChange={pictures.arrange}
              reselect
            />
          </NamedControl>
          {state.arrangement === "stack" && <p className="vq-photo__note">{t("photo.arrange.stackNote")}</p>}
          {selected && (
            <div className="vq-photo__selected" role="group" aria-labelledby={`${id}-selected`}>
              <p id={`${id}-selected`} className="vq-photo__question">
                {t("photo.layer.selected", { name: selected.name })}
              </p>
              <NamedControl label={t("photo.layer.fade")}>
                <Slider
                  label={t("photo.layer.fade")}
                  min={0}
                  max={100}
                  value={Math.round((1 - selected.opacity) * 100)}
                  unit="%"
                  field
                  onChange={(fade) => change({ opacity: 1 - fade / 100, autoFaded: false })}
                />
              </NamedControl>
              <NamedControl label={t("photo.layer.mix")}>
                <SegmentedControl<PictureBlend>
                  label={t("photo.layer.mix")}
                  options={BLENDS.map((value) => ({ value, label: t(`photo.layer.mix.${value}`) }))}
                  value={selected.blend}
                  onChange={(blend) => change({ blend })}
                />
              </NamedControl>
              <NamedControl label={t("photo.layer.fit")}>
                <SegmentedControl<PictureFit>
                  label={t("photo.layer.fit")}
                  options={FITS.map((value) => ({ value, label: t(`photo.layer.fit.${value}`) }))}
                  value={selected.fit}
                  onChange={(fit) => change({ fit })}
                />
              </NamedControl>
              <div className="vq-photo__row">
                <Button
                  disabled={index === list.length - 1}
                  onClick={() => pictures.setPictures(movePicture(list, selected.id, 1))}
                >
                  {t("photo.layer.forward")}
                </Button>
                <Button disabled={index === 0} onClick={() => pictures.setPictures(movePicture(list, selected.id, -1))}>
                  {t("photo.layer.back")}
                </Button>
                <Button variant="link" onClick={() => pictures.remove(selected.id)}>
                  {t("photo.layer.remove")}
                </Button>
              </div>
            </div>
          )}
          <p className="vq-photo__note">{t(cropped ? "photo.pictures.cropNote" : "photo.pictures.gaps")}</p>
        </>
      )}
    </fieldset>
  );
}
