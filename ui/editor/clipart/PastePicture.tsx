import { useEffect, useMemo, useRef, useState } from "react";
import { ClipArtConverter, svgImageUrl } from "../../clipart";
import { artDefaults, type ArtResult, type RgbaPicture } from "../../photo";
import { checkPicture, mimeTypeForName, pictureErrorText } from "../../photo/intake";
import type { CellPoint } from "../../render";
import type { EditorCore } from "../core/core";
import { showToast } from "../gateway/notices";
import { cellsNoun, decodeFitted } from "../helpers";
import { pastedLayerName } from "../selection/piece";
import { useEditor } from "../view-kit/context";
import { useUiState } from "../view-kit/use-store";
import { ModalCard } from "../inspector/ModalCard";
import { chartTarget, floatArt } from "./insert";
import { blocksSvg } from "./preview";

/** The longer side a pasted picture is decoded at for its conversions. */
const PASTE_WORKING_SIDE = 1024;
/** A change waits this long for the next before its preview is made. */
export const PASTE_PREVIEW_DELAY_MS = 220;
const MAX_PASTE_COLORS = 32;

/** The preview's cache key: the picture's digest keeps two pastes of "image.png" apart. */
export function pastePreviewKey(
  name: string,
  digest: string,
  settings: { width: number; colors: number; brightness: number; contrast: number },
): string {
  return ["preview", name, settings.width, settings.colors, settings.brightness, settings.contrast, digest].join("|");
}

async function sha256Hex(bytes: Uint8Array): Promise<string> {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes as BufferSource));
  return [...digest].map((b) => b.toString(16).padStart(2, "0")).join("");
}

export function closePastePicture(core: EditorCore): void {
  core.store.set({ pastePicture: null });
}

/** "Paste picture": a picture pasted into the chart turned into cells at a chosen width and colour count. */
export function PastePictureDialog() {
  const { core } = useEditor();
  const ui = useUiState(core);
  if (!ui.pastePicture) return null;
  return <PastePicture core={core} file={ui.pastePicture.file} at={ui.pastePicture.at} />;
}

interface Decoded {
  readonly picture: RgbaPicture;
  readonly digest: string;
  readonly url: string;
}

function PastePicture({ core, file, at }: { readonly core: EditorCore; readonly file: File; readonly at?: CellPoint }) {
  const t = core.t;
  const { craft, gauge } = core.pattern;
  const cols = core.pattern.grid.cols;
  const noun = cellsNoun(t, craft);
  const converter = useMemo(() => new ClipArtConverter(), []);
  useEffect(() => () => converter.dispose(), [converter]);
  const [decoded, setDecoded] = useState<Decoded | null>(null);
  const [brightness, setBrightness] = useState(0);
  const [contrast, setContrast] = useState(0);
  const [width, setWidth] = useState(Math.max(1, Math.round(cols / 3)));
  const [colors, setColors] = useState(Math.min(MAX_PASTE_COLORS, artDefaults(craft, gauge).maxColors));
  const [preview, setPreview] = useState<ArtResult | null>(null);
  const [busy, setBusy] = useState(false);
  const latest = useRef(0);
  const close = () => closePastePicture(core);
  const fail = (error: unknown) => {
    showToast(core, pictureErrorText(t, error, core.props.platform));
    close();
  };

  useEffect(() => {
    let live = true;
    let url: string | undefined;
    (async () => {
      const bytes = new Uint8Array(await file.arrayBuffer());
      const header = checkPicture(bytes, file.name);
      const type = mimeTypeForName(file.name) || `image/${header.format}`;
      const picture = await decodeFitted(bytes, type, PASTE_WORKING_SIDE);
      const digest = await sha256Hex(bytes);
      url = URL.createObjectURL(new Blob([bytes as BlobPart], { type }));
      return { picture, digest, url };
    })().then(
      (d) => (live ? setDecoded(d) : URL.revokeObjectURL(d.url)),
      (error: unknown) => live && fail(error),
    );
    return () => {
      live = false;
      if (url) URL.revokeObjectURL(url);
    };
    // The picture is decoded once per dialog.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [file]);

  const settings = { width, colors, brightness, contrast };
  const options = { width, maxColors: colors, brightness, contrast };
  useEffect(() => {
    if (!decoded) return;
    const mine = ++latest.current;
    const timer = setTimeout(() => {
      converter
        .convert(decoded.picture, chartTarget(core), options, {
          item: pastePreviewKey(file.name, decoded.digest, settings),
          style: "paste",
        })
        .then(
          (result) => mine === latest.current && setPreview(result),
          () => undefined,
        );
    }, PASTE_PREVIEW_DELAY_MS);
    return () => clearTimeout(timer);
    // The settings are listed one by one; the objects made from them are new each render.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [decoded, width, colors, brightness, contrast, converter, core, file]);

  const paste = () => {
    if (!decoded) return;
    ++latest.current;
    setBusy(true);
    converter.clearCache();
    converter
      .convert(decoded.picture, chartTarget(core), options, { item: `paste|${decoded.digest}`, style: "paste" })
      .then(
        (result) => {
          setBusy(false);
          close();
          floatArt(core, result, () => pastedLayerName(core, "paste.picture.layerName"), {
            labelKey: "history.piece.pasted",
            centre: at,
          });
        },
        (error: unknown) => {
          setBusy(false);
          fail(error);
        },
      );
  };

  const cancel = () => !busy && close();
  const slider = (label: string, value: number, min: number, max: number, set: (n: number) => void, shown?: string) => (
    <div className="vqe-paste-picture-row">
      <span aria-hidden="true">{label}</span>
      <input
        type="range"
        aria-label={label}
        aria-valuetext={shown ?? String(value)}
        min={min}
        max={max}
        value={value}
        disabled={!decoded || busy}
        onChange={(e) => set(Number(e.target.value))}
      />
      <span>{shown ?? value}</span>
    </div>
  );
  return (
    <ModalCard labelledBy="vqe-paste-picture-title" onCancel={cancel}>
      <div className="vqe-paste-picture">
        <header className="vqe-clipart-head">
          <h2 id="vqe-paste-picture-title">{t("paste.picture.title")}</h2>
          <button
            type="button"
            className="vqe-clipart-close"
            aria-label={t("clipart.close")}
            onClick={cancel}
            disabled={busy}
          >
            ×
          </button>
        </header>
        <div className="vqe-paste-picture-body">
          <div className="vqe-paste-picture-preview">
            {preview ? (
              <img alt={t("paste.picture.preview")} src={svgImageUrl(blocksSvg(preview))} />
            ) : decoded ? (
              <img alt={t("paste.picture.preview")} src={decoded.url} />
            ) : null}
          </div>
          <div className="vqe-paste-picture-controls">
            {slider(t("paste.picture.brightness"), brightness, -100, 100, setBrightness)}
            {slider(t("paste.picture.contrast"), contrast, -100, 100, setContrast)}
            {slider(
              t("paste.picture.width"),
              width,
              1,
              Math.max(1, cols),
              setWidth,
              t("clipart.size.wide", { count: width, noun }),
            )}
            {slider(
              t("paste.picture.colors"),
              colors,
              1,
              MAX_PASTE_COLORS,
              setColors,
              t("paste.picture.colorCount", { count: colors }),
            )}
            <p>{t("paste.picture.approximate")}</p>
          </div>
        </div>
        <div className="vqe-clipart-actions">
          <button type="button" onClick={cancel} disabled={busy}>
            {t("paste.picture.cancel")}
          </button>
          <button type="button" onClick={paste} disabled={!decoded || busy}>
            {t(busy ? "paste.picture.converting" : "paste.picture.paste")}
          </button>
        </div>
      </div>
    </ModalCard>
  );
}
