import { useEffect, useMemo, useState, useSyncExternalStore } from "react";
import {
  letterLogo,
  PACK_EMPTY_CELL,
  type GraphicPack,
  type PackArt,
  type PackGraphic,
  type PackLibrary,
  type PackVariant,
  svgImageUrl,
} from "../../clipart";
import { parseHex } from "../../document";
import { StoreDownloadError, storeDownloadMessageKey } from "../../base/services/store-download";
import { builtinAlphabets, DEFAULT_ALPHABET_ID } from "../../lettering";
import type { EditorCore } from "../core/core";
import { Choice, closeClipArt } from "./parts";
import { insertPackArt } from "./insert";
import { blocksSvg } from "./preview";

/** Pack art as a picture of squares (a data address for an img; never markup in the page). */
function packArtUrl(art: Pick<PackArt, "palette" | "cells">, cols: number, rows: number): string {
  const cells = Uint16Array.from(art.cells, (k) => (k === PACK_EMPTY_CELL ? 0 : k + 1));
  return svgImageUrl(
    blocksSvg({ cols, rows, cells, colors: art.palette.map((c) => ({ rgb: parseHex(c.hex) })) }, true),
  );
}

/** The sizes a graphic offers: every size for art, for logos only those with text slots. */
const sizesOf = (graphic: PackGraphic): number[] =>
  graphic.sizes
    .map((_, i) => i)
    .filter((i) => graphic.kind === "art" || graphic.logo!.slots.some((s) => s.sizeIndex === i));

/** "My packs": the user's graphics packs, their graphics, and a graphic's sizes, colours and words. */
export function PackView({ core, library }: { readonly core: EditorCore; readonly library: PackLibrary }) {
  const t = core.t;
  useEffect(() => void library.refresh(), [library]);
  const { packs, status, failures } = useSyncExternalStore(library.subscribe, library.getSnapshot);
  const [chosenId, setChosenId] = useState<string | null>(null);
  const [pack, setPack] = useState<GraphicPack | null | "loading">(null);
  const [graphic, setGraphic] = useState<PackGraphic | null>(null);
  const [busy, setBusy] = useState(false);
  const entry = packs.find((p) => p.id === chosenId) ?? packs[0];
  useEffect(() => {
    setGraphic(null);
    if (!entry?.downloaded) return setPack(null);
    let live = true;
    setPack("loading");
    void library.load(entry.id).then((read) => live && setPack(read));
    return () => {
      live = false;
    };
  }, [library, entry?.id, entry?.version, entry?.downloaded]);
  const failure = entry ? failures[entry.id] : undefined;
  const failureText = failure ? t(`store.v2.action.${storeDownloadMessageKey(new StoreDownloadError(failure))}`) : null;
  if (packs.length === 0) {
    return (
      <div className="vqe-clipart-body vqe-packs-empty">
        <p>{t(status === "ready" ? "clipart.packs.none" : "clipart.packs.looking")}</p>
      </div>
    );
  }
  const download = () => {
    setBusy(true);
    void library.download(entry.id).finally(() => setBusy(false));
  };
  return (
    <div className="vqe-clipart-body">
      <ul className="vqe-clipart-shelves" aria-label={t("clipart.packs.list")}>
        {packs.map((p) => (
          <li key={p.id}>
            <button type="button" aria-pressed={p.id === entry.id} onClick={() => setChosenId(p.id)}>
              {p.name}
            </button>
          </li>
        ))}
      </ul>
      <div className="vqe-clipart-grid" role="list" aria-label={t("clipart.packs.graphics")}>
        {!entry.downloaded ? (
          <div className="vqe-packs-note">
            <p>{t("clipart.packs.notHere")}</p>
            <button type="button" onClick={download} disabled={busy}>
              {t(busy ? "clipart.packs.downloading" : "clipart.packs.download")}
            </button>
            {failureText ? <p role="alert">{failureText}</p> : null}
          </div>
        ) : pack === "loading" ? (
          <p>{t("clipart.packs.looking")}</p>
        ) : pack === null ? (
          <p role="alert">{failureText ?? t("store.v2.action.downloadOpen")}</p>
        ) : (
          pack.graphics.map((g) => (
            <div key={g.id} role="listitem" className="vqe-clipart-card">
              <button
                type="button"
                aria-pressed={graphic?.id === g.id}
                aria-label={g.name}
                title={g.name}
                onClick={() => setGraphic(g)}
              >
                <img alt="" src={packArtUrl(g.sizes[0].full, g.sizes[0].cols, g.sizes[0].rows)} />
              </button>
            </div>
          ))
        )}
      </div>
      {graphic ? (
        <PackDetail key={`${entry.id}/${graphic.id}`} core={core} graphic={graphic} />
      ) : (
        <aside className="vqe-clipart-detail">
          <p>{t("clipart.packs.pick")}</p>
        </aside>
      )}
    </div>
  );
}

function PackDetail({ core, graphic }: { readonly core: EditorCore; readonly graphic: PackGraphic }) {
  const t = core.t;
  const sizes = sizesOf(graphic);
  const [sizeIndex, setSizeIndex] = useState(sizes[1] ?? sizes[0]);
  const [variant, setVariant] = useState<PackVariant>("full");
  const [words, setWords] = useState<Readonly<Record<string, string>>>({});
  const [alphabetId, setAlphabetId] = useState(DEFAULT_ALPHABET_ID);
  const [failed, setFailed] = useState(false);
  const size = graphic.sizes[sizeIndex];
  const alphabets = builtinAlphabets();
  const alphabet = alphabets.find((a) => a.id === alphabetId) ?? alphabets[0];
  const lettered = useMemo(
    () => (graphic.kind === "logo" ? letterLogo(graphic, sizeIndex, variant, words, alphabet) : null),
    [graphic, sizeIndex, variant, words, alphabet],
  );
  const shown = lettered ?? size[variant];
  const slots = graphic.logo?.slots.filter((s) => s.sizeIndex === sizeIndex) ?? [];
  const insert = () => {
    setFailed(false);
    try {
      if (!insertPackArt(core, graphic.name, shown, size.cols, size.rows)) return;
    } catch {
      setFailed(true);
      return;
    }
    closeClipArt(core);
    core.hooks.focusCanvas?.();
  };
  const caption = t("clipart.packs.at", { name: graphic.name, cols: size.cols, rows: size.rows });
  return (
    <aside className="vqe-clipart-detail" aria-label={graphic.name}>
      <h3>{graphic.name}</h3>
      <img className="vqe-packs-preview" alt={caption} src={packArtUrl(shown, size.cols, size.rows)} />
      <p>{caption}</p>
      <Choice
        label={t("clipart.size")}
        value={String(sizeIndex)}
        options={sizes.map((i) => [
          String(i),
          t("clipart.packs.size", { cols: graphic.sizes[i].cols, rows: graphic.sizes[i].rows }),
        ])}
        onChange={(v) => setSizeIndex(Number(v))}
      />
      <Choice
        label={t("clipart.packs.colours")}
        value={variant}
        options={[
          ["full", t("clipart.packs.full", { count: size.full.palette.length })],
          ["simple", t("clipart.packs.simple", { count: size.simple.palette.length })],
        ]}
        onChange={(v) => setVariant(v as PackVariant)}
      />
      {graphic.kind === "art" ? <p>{t("clipart.packs.asDrawn")}</p> : null}
      {slots.map((slot) => {
        const state = lettered?.slots.find((s) => s.slotId === slot.id);
        return (
          <div key={slot.id} className="vqe-packs-slot">
            <span>{slot.label}</span>
            <input
              type="text"
              aria-label={slot.label}
              value={words[slot.id] ?? ""}
              onChange={(e) => setWords({ ...words, [slot.id]: e.target.value })}
            />
            <small>{t("clipart.packs.upTo", { count: slot.maxChars })}</small>
            {state?.state === "tooBig" ? (
              <small role="alert">{t("clipart.packs.tooLong", { count: state.maxLetters })}</small>
            ) : state?.state === "ok" && state.missing.length > 0 ? (
              <small role="alert">{t("clipart.packs.missing", { chars: state.missing.join(" ") })}</small>
            ) : null}
          </div>
        );
      })}
      {graphic.kind === "logo" ? (
        <>
          <Choice
            label={t("clipart.packs.letters")}
            value={alphabet.id}
            options={alphabets.map((a) => [a.id, a.name])}
            onChange={setAlphabetId}
          />
          <p>{t("clipart.packs.afterInsert")}</p>
        </>
      ) : null}
      <div className="vqe-clipart-actions">
        <button type="button" onClick={insert} disabled={lettered?.ready === false}>
          {t("clipart.insert")}
        </button>
      </div>
      {failed ? <p role="alert">{t("clipart.insertFailed")}</p> : null}
    </aside>
  );
}
