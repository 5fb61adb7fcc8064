import { useEffect, useMemo, useRef, useState, useSyncExternalStore } from "react";
import {
  checkGraphicFile,
  CLIPART_CATEGORIES,
  CLIPART_REGISTRY,
  clipArtCredits,
  clipArtSet,
  filterClipArt,
  ORIGINAL_ARTWORK,
  type ClipArtItem,
  type ClipArtShelf,
  type ClipArtStyle,
  svgImageUrl,
} from "../../clipart";
import { artDefaults } from "../../photo";
import type { EditorCore } from "../core/core";
import { cellsNoun } from "../helpers";
import { useEditor } from "../view-kit/context";
import { useUiState } from "../view-kit/use-store";
import { ModalCard } from "../inspector/ModalCard";
import { CLIPART_SIZES, convertClipArt, insertClipArt, styledSvg, type ClipArtSize } from "./insert";
import { ImportGraphic, type GraphicFile } from "./ImportGraphic";
import { blocksSvg } from "./preview";
import { Choice, closeClipArt } from "./parts";
import { PackView } from "./PackView";
import "./clipart.css";

const STYLES: readonly ClipArtStyle[] = ["flat", "silhouette", "stitch"];
const EMPTY = { favourites: [] as readonly string[], recent: [] as readonly string[] };
const noPrefs = { subscribe: () => () => {}, getState: () => EMPTY };

/** The clip-art dialog: the free clip art browsed by style, shelf and words, previewed and inserted, or a graphic of the user's own. */
export function ClipArtDialog() {
  const { core } = useEditor();
  const ui = useUiState(core);
  if (!ui.clipArt) return null;
  return <ClipArtBrowser core={core} />;
}

function ClipArtBrowser({ core }: { readonly core: EditorCore }) {
  const t = core.t;
  const prefs = core.props.clipArtPrefs;
  useEffect(() => void prefs?.load(), [prefs]);
  const lists = useSyncExternalStore((prefs ?? noPrefs).subscribe, (prefs ?? noPrefs).getState);
  const [search, setSearch] = useState("");
  const [style, setStyle] = useState<ClipArtStyle>("flat");
  const [shelf, setShelf] = useState<ClipArtShelf>("all");
  const [blocks, setBlocks] = useState(false);
  const [selected, setSelected] = useState<ClipArtItem | null>(null);
  const [creditsOpen, setCreditsOpen] = useState(false);
  const packs = core.props.graphicPacks;
  const items = useMemo(
    () => filterClipArt(CLIPART_REGISTRY.items, { style, shelf, search, ...lists }),
    [style, shelf, search, lists],
  );
  const [source, setSource] = useState<"free" | "packs" | "import">("free");
  const [dropped, setDropped] = useState<GraphicFile | null>(null);
  const close = () => closeClipArt(core);
  const inserted = () => {
    closeClipArt(core);
    core.hooks.focusCanvas?.();
  };
  // A file dropped anywhere on the dialog is a graphic to import: its size is checked before it is read.
  const drop = (event: React.DragEvent) => {
    const file = event.dataTransfer.files[0];
    if (!file) return;
    event.preventDefault();
    setSource("import");
    setDropped(
      new Promise((resolve) => resolve(checkGraphicFile(file.name, file.size))).then(async () => ({
        name: file.name,
        bytes: new Uint8Array(await file.arrayBuffer()),
      })),
    );
  };
  const shelves: readonly [ClipArtShelf, string][] = [
    ["favourites", t("clipart.shelf.favourites", { count: lists.favourites.length })],
    ["recent", t("clipart.shelf.recent", { count: lists.recent.length })],
    ["all", t("clipart.shelf.all")],
    ...CLIPART_CATEGORIES.map((c): [ClipArtShelf, string] => [c, t(`clipart.category.${c}`)]),
  ];
  return (
    <ModalCard labelledBy="vqe-clipart-title" onCancel={close}>
      <div className="vqe-clipart" onDragOver={(e) => e.preventDefault()} onDrop={drop}>
        <header className="vqe-clipart-head">
          <h2 id="vqe-clipart-title">{t("clipart.title")}</h2>
          <div role="tablist" className="vqe-clipart-sources">
            <button type="button" role="tab" aria-selected={source === "free"} onClick={() => setSource("free")}>
              {t("clipart.source.free")}
            </button>
            {packs ? (
              <button type="button" role="tab" aria-selected={source === "packs"} onClick={() => setSource("packs")}>
                {t("clipart.source.packs")}
              </button>
            ) : null}
            <button type="button" role="tab" aria-selected={source === "import"} onClick={() => setSource("import")}>
              {t("clipart.source.import")}
            </button>
          </div>
          <button type="button" className="vqe-clipart-close" aria-label={t("clipart.close")} onClick={close}>
            ×
          </button>
        </header>
        {source === "packs" && packs ? (
          <PackView core={core} library={packs} />
        ) : source === "import" ? (
          <ImportGraphic core={core} dropped={dropped} onInserted={inserted} />
        ) : (
          <>
            <div className="vqe-clipart-bar">
              <input
                type="search"
                aria-label={t("clipart.search")}
                placeholder={t("clipart.search")}
                value={search}
                onChange={(e) => setSearch(e.target.value)}
              />
              <Choice
                label={t("clipart.view")}
                value={blocks ? "blocks" : "original"}
                options={[
                  ["original", t("clipart.view.original")],
                  ["blocks", t("clipart.view.blocks")],
                ]}
                onChange={(v) => setBlocks(v === "blocks")}
              />
              <Choice
                label={t("clipart.style")}
                value={style}
                options={STYLES.map((s) => [s, t(`clipart.style.${s}`)])}
                onChange={(v) => setStyle(v as ClipArtStyle)}
              />
            </div>
            <div className="vqe-clipart-body">
              <ul className="vqe-clipart-shelves" aria-label={t("clipart.title")}>
                {shelves.map(([id, label]) => (
                  <li key={id}>
                    <button type="button" aria-pressed={shelf === id} onClick={() => setShelf(id)}>
                      {label}
                    </button>
                  </li>
                ))}
              </ul>
              <div className="vqe-clipart-grid" role="list">
                {items.length === 0 ? (
                  <p>{t("clipart.noMatch", { query: search.trim() })}</p>
                ) : (
                  items.map((item) => (
                    <Card
                      key={item.id}
                      core={core}
                      item={item}
                      style={style}
                      blocks={blocks}
                      selected={selected?.id === item.id}
                      onSelect={() => setSelected(item)}
                    />
                  ))
                )}
              </div>
              {selected ? (
                <Detail
                  core={core}
                  item={selected}
                  style={style}
                  favourite={lists.favourites.includes(selected.id)}
                  onCredits={() => setCreditsOpen(true)}
                />
              ) : null}
            </div>
          </>
        )}
        <footer className="vqe-clipart-foot">
          <button type="button" className="vqe-link-row" onClick={() => setCreditsOpen((open) => !open)}>
            {t("clipart.credits")}
          </button>
          {creditsOpen ? <Credits core={core} /> : null}
        </footer>
      </div>
    </ModalCard>
  );
}

/** One drawing: its picture, or its blocks once converted (the picture again if that fails). */
function Card({
  core,
  item,
  style,
  blocks,
  selected,
  onSelect,
}: {
  readonly core: EditorCore;
  readonly item: ClipArtItem;
  readonly style: ClipArtStyle;
  readonly blocks: boolean;
  readonly selected: boolean;
  readonly onSelect: () => void;
}) {
  const svg = styledSvg(item, style);
  const [blockSvg, setBlockSvg] = useState<string | null>(null);
  useEffect(() => {
    setBlockSvg(null);
    if (!blocks || svg === undefined) return;
    let live = true;
    const craft = core.pattern.craft;
    convertClipArt(core, item, style, artDefaults(craft, core.pattern.gauge).widthCells, 96).then(
      (result) => live && setBlockSvg(blocksSvg(result)),
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [core, item, style, blocks, svg]);
  const set = clipArtSet(item.set);
  const credit =
    set && set.licence !== ORIGINAL_ARTWORK
      ? core.t("clipart.cardCredit", { name: "Microsoft", licence: set.licence })
      : null;
  const shown = blockSvg ?? svg;
  return (
    <div role="listitem" className="vqe-clipart-card" data-blocks={blockSvg !== null ? "true" : undefined}>
      <button type="button" aria-pressed={selected} aria-label={item.name} title={item.name} onClick={onSelect}>
        {shown !== undefined ? <img alt="" src={svgImageUrl(shown)} /> : null}
      </button>
      {credit ? <small>{credit}</small> : null}
    </div>
  );
}

function Detail({
  core,
  item,
  style,
  favourite,
  onCredits,
}: {
  readonly core: EditorCore;
  readonly item: ClipArtItem;
  readonly style: ClipArtStyle;
  readonly favourite: boolean;
  readonly onCredits: () => void;
}) {
  const t = core.t;
  const prefs = core.props.clipArtPrefs;
  const [size, setSize] = useState<ClipArtSize>("medium");
  const [failed, setFailed] = useState(false);
  const [busy, setBusy] = useState(false);
  const insert = useRef<HTMLButtonElement>(null);
  useEffect(() => setFailed(false), [item]);
  const svg = styledSvg(item, style);
  const craft = core.pattern.craft;
  const noun = cellsNoun(t, craft);
  const run = () => {
    const cols = CLIPART_SIZES.find((s) => s.id === size)!.cols;
    setBusy(true);
    setFailed(false);
    insertClipArt(core, item, style, cols).then(
      (placed) => {
        setBusy(false);
        if (!placed) return;
        prefs?.used(item.id);
        closeClipArt(core);
        core.hooks.focusCanvas?.();
      },
      () => {
        setBusy(false);
        setFailed(true);
      },
    );
  };
  return (
    <aside className="vqe-clipart-detail" aria-label={item.name}>
      {svg !== undefined ? <img alt={item.name} src={svgImageUrl(svg)} /> : null}
      <h3>{item.name}</h3>
      <div role="radiogroup" aria-label={t("clipart.size")} className="vqe-clipart-sizes">
        {CLIPART_SIZES.map((s) => (
          <button key={s.id} type="button" role="radio" aria-checked={size === s.id} onClick={() => setSize(s.id)}>
            {t(`clipart.size.${s.id}`)} · {t("clipart.size.wide", { count: s.cols, noun })}
          </button>
        ))}
      </div>
      <p>{t("clipart.atMost", { max: artDefaults(craft, core.pattern.gauge).maxColors })}</p>
      <p>{t("clipart.shades")}</p>
      <button type="button" className="vqe-link-row" onClick={onCredits}>
        {t("clipart.seeCredits")}
      </button>
      <div className="vqe-clipart-actions">
        <button type="button" onClick={() => prefs?.toggleFavourite(item.id)} disabled={!prefs}>
          {t(favourite ? "clipart.unfavourite" : "clipart.favourite")}
        </button>
        <button ref={insert} type="button" onClick={run} disabled={busy || svg === undefined}>
          {t("clipart.insert")}
        </button>
      </div>
      {failed ? <p role="alert">{t("clipart.insertFailed")}</p> : null}
    </aside>
  );
}

function Credits({ core }: { readonly core: EditorCore }) {
  const t = core.t;
  return (
    <section role="region" aria-label={t("clipart.credits.title")} className="vqe-clipart-credits">
      <h3>{t("clipart.credits.title")}</h3>
      <ul>
        {clipArtCredits().map((c) => (
          <li key={c.setId}>
            {c.name} — {c.credit} ({c.licence}){c.sourceUrl ? ` — ${c.sourceUrl}` : ""}
          </li>
        ))}
        <li>{t("clipart.credits.ours")}</li>
      </ul>
    </section>
  );
}
