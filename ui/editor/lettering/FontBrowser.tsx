// The font browser ("Browse Fonts"): the web-font store's families with
// filters, search and the two orders, 36 at a time, each card with the
// user's words in its font; a family's detail page; getting a family into
// the text tool, with Undo. Names, designers and licences are shown as text.
import { useDeferredValue, useEffect, useMemo, useRef, useState, useSyncExternalStore } from "react";
import {
  BROWSER_KINDS,
  BROWSER_PAGE,
  DEFAULT_LETTERING_SETTINGS,
  browserStyles,
  FEELS,
  NO_BROWSER_FILTER,
  orderEntries,
  passesFilter,
  similarEntries,
  type BrowserEntry,
  type BrowserFilter,
  type BrowserSort,
  type BrowserWidth,
} from "../../fonts";
import type { CatalogueFamily, WebFontStore } from "../../fonts/stores";
import { READABILITY_CHARACTERS, readLetters, type CellStamp } from "../../lettering";
import type { EditorCore } from "../core/core";
import { showToast } from "../gateway/notices";
import { useEditor } from "../view-kit/context";
import { useUiState } from "../view-kit/use-store";
import { Switch } from "../view-kit/option-rows";
import { BrowserPreviews, stitchWords } from "./browser-previews";
import { browserEntries, familyHere } from "./font-browser";
import { downloadedMeasureKey } from "./font-list";
import { chooseFont, getGoogleFont, undoGetGoogleFont, type GotFont } from "./web-fonts";

const MIN_SIZE = 5;
const MAX_SIZE = 40;
const PREVIEW_CHARS = 40;
const WIDTHS: readonly BrowserWidth[] = ["narrow", "normal", "wide"];
const MIN_STYLES = [1, 2, 4, 8] as const;
const HAS = ["italic", "lowercase", "variable"] as const;
const noSubscribe = () => () => undefined;

const clampSize = (size: number) => Math.min(MAX_SIZE, Math.max(MIN_SIZE, Math.round(size)));
const toggled = <T,>(set: ReadonlySet<T>, value: T): ReadonlySet<T> => {
  const next = new Set(set);
  if (!next.delete(value)) next.add(value);
  return next;
};

/** The first line of the words being edited (first 40 characters), else the sample word. */
function startingPreview(core: EditorCore): string {
  const line = core.ui.textSpec.text.split("\n")[0]?.slice(0, PREVIEW_CHARS) ?? "";
  return line.trim() !== "" ? line : core.t("browser.sample");
}

/** Says the family is in the text tool, with Undo putting the font back. */
function announce(core: EditorCore, name: string, got: GotFont, words: string | null): void {
  const t = core.t;
  const more = words ? t("browser.ready.switched", { words }) : t("browser.ready.selected");
  showToast(core, `${t("browser.ready", { name })} ${more}`, {
    label: t("browser.undo"),
    run: () => void undoGetGoogleFont(core, got),
  });
}

/** The words on the chart that switch with the font (a placed text or the live draft), or null when none are typed. */
const editedWords = (core: EditorCore): string | null =>
  core.ui.textSpec.text.trim() !== "" ? (core.ui.textSpec.text.split("\n")[0] ?? null) : null;

/** Runs `seen` once the element scrolls into view (at once where nothing can tell). */
function useSeen<T extends Element>(seen: () => void, key: unknown) {
  const ref = useRef<T>(null);
  const latest = useRef(seen);
  latest.current = seen;
  useEffect(() => {
    const element = ref.current;
    if (!element || typeof IntersectionObserver === "undefined") return latest.current();
    const watch = new IntersectionObserver((entries) => {
      if (!entries.some((e) => e.isIntersecting)) return;
      watch.disconnect();
      latest.current();
    });
    watch.observe(element);
    return () => watch.disconnect();
  }, [key]);
  return ref;
}

/** A stitched picture: each stitched cell a square in the text colour, `label` its accessible name. */
function StampPicture({
  stamp,
  label,
  className,
}: {
  stamp: Pick<CellStamp, "cols" | "rows"> & { readonly cells: ArrayLike<number> };
  label: string;
  className: string;
}) {
  const ref = useRef<HTMLCanvasElement>(null);
  const cell = Math.max(1, Math.min(6, Math.floor(240 / Math.max(1, stamp.cols))));
  useEffect(() => {
    const canvas = ref.current;
    const g = canvas?.getContext("2d");
    if (!canvas || !g) return;
    g.clearRect(0, 0, canvas.width, canvas.height);
    g.fillStyle = getComputedStyle(canvas).color;
    const gap = cell >= 4 ? 1 : 0;
    for (let row = 0; row < stamp.rows; row++)
      for (let col = 0; col < stamp.cols; col++)
        if (stamp.cells[row * stamp.cols + col]) g.fillRect(col * cell, row * cell, cell - gap, cell - gap);
  }, [stamp, cell]);
  return (
    <canvas
      ref={ref}
      role="img"
      aria-label={label}
      className={className}
      width={stamp.cols * cell}
      height={stamp.rows * cell}
    />
  );
}

/** The family's font for the words, loaded once the element shows; its state re-renders the caller. */
function usePreviewFont(previews: BrowserPreviews, familyId: string, words: string) {
  const [, heard] = useState(0);
  const ref = useSeen<HTMLDivElement>(
    () => previews.load(familyId, words, () => heard((n) => n + 1)),
    `${familyId}\n${words}`,
  );
  return { ref, font: previews.get(familyId, words) };
}

/** The preview words stitched in the family's font at the size; the words as text while it loads or when it fails. */
function Preview({
  previews,
  familyId,
  words,
  size,
}: {
  previews: BrowserPreviews;
  familyId: string;
  words: string;
  size: number;
}) {
  const { ref, font } = usePreviewFont(previews, familyId, words);
  const stamp = useMemo(
    () => (font && font !== "failed" && words.trim() !== "" ? stitchWords(font, words, size) : null),
    [font, words, size],
  );
  return (
    <div ref={ref} className="vqe-browser-preview">
      {stamp && stamp.cols > 0 ? (
        <StampPicture stamp={stamp} label={words} className="vqe-browser-stitched" />
      ) : (
        <span className="vqe-browser-hint">{words}</span>
      )}
    </div>
  );
}

/** Every capital and digit the family's font has, stitched at the size, each marked clear or merging. */
function Letters({ previews, familyId, size }: { previews: BrowserPreviews; familyId: string; size: number }) {
  const { core } = useEditor();
  const t = core.t;
  const { ref, font } = usePreviewFont(previews, familyId, READABILITY_CHARACTERS);
  const read = useMemo(() => (font && font !== "failed" ? readLetters(font, size) : null), [font, size]);
  const merging = new Set([...(read?.reading.broken ?? []), ...(read?.reading.lookalikes.flat() ?? [])]);
  return (
    <div ref={ref}>
      <h4>{t("browser.everyLetter", { size })}</h4>
      {read ? (
        <ul className="vqe-browser-letters">
          {read.letters.map(({ ch, block }) => {
            const verdict = t(merging.has(ch) ? "browser.letter.merges" : "browser.letter.clear");
            return (
              <li key={ch} data-merges={merging.has(ch) || undefined}>
                <StampPicture stamp={block} label={`${ch}: ${verdict}`} className="vqe-browser-letter" />
                <span aria-hidden="true">{verdict}</span>
              </li>
            );
          })}
        </ul>
      ) : font === "failed" ? (
        <p className="vqe-browser-hint">{t("browser.previewFailed")}</p>
      ) : null}
    </div>
  );
}

/** The family's licence name, and its text on "Read it". */
function Licence({ store, family }: { store: WebFontStore; family: CatalogueFamily }) {
  const { core } = useEditor();
  const t = core.t;
  const [text, setText] = useState<string | null | "reading" | "failed">(null);
  const read = () => {
    setText("reading");
    store.licenceText(family.id).then(
      (got) => setText(got ?? "failed"),
      () => setText("failed"),
    );
  };
  return (
    <>
      {t(`fonts.licence.${family.license}`)}{" "}
      {text === null ? (
        <button type="button" onClick={read}>
          {t("browser.readLicence")}
        </button>
      ) : text === "reading" ? null : text === "failed" ? (
        <span className="vqe-browser-hint">{t("browser.licenceFailed")}</span>
      ) : (
        <pre className="vqe-browser-licence" aria-label={t("browser.licence")}>
          {text}
        </pre>
      )}
    </>
  );
}

interface FamilyActions {
  readonly here: (entry: BrowserEntry) => "yours" | "computer" | null;
  readonly getting: string | null;
  readonly get: (entry: BrowserEntry) => void;
  readonly use: (entry: BrowserEntry, where: "yours" | "computer") => void;
}

/** "Get" (or "Getting…"), or the family's place with "Use it". */
function FamilyState({ entry, actions }: { entry: BrowserEntry; actions: FamilyActions }) {
  const { core } = useEditor();
  const t = core.t;
  const where = actions.here(entry);
  if (where) {
    return (
      <span className="vqe-browser-state">
        {t(where === "yours" ? "browser.yours" : "browser.computer")}{" "}
        <button
          type="button"
          aria-label={`${t("browser.useIt")} · ${entry.name}`}
          onClick={() => actions.use(entry, where)}
        >
          {t("browser.useIt")}
        </button>
      </span>
    );
  }
  const getting = actions.getting === entry.familyId;
  return (
    <button
      type="button"
      aria-label={`${t(getting ? "browser.getting" : "browser.get")} · ${entry.name}`}
      disabled={actions.getting !== null}
      onClick={() => actions.get(entry)}
    >
      {t(getting ? "browser.getting" : "browser.get")}
    </button>
  );
}

function Detail(props: {
  readonly store: WebFontStore;
  readonly previews: BrowserPreviews;
  readonly entry: BrowserEntry;
  readonly family: CatalogueFamily;
  readonly ordered: readonly BrowserEntry[];
  readonly words: string;
  readonly size: number;
  readonly actions: FamilyActions;
  readonly onBack: () => void;
  readonly onOpen: (familyId: string) => void;
}) {
  const { core } = useEditor();
  const t = core.t;
  const { entry, family, size } = props;
  const others = family.subsets.filter((s) => s !== "latin").length;
  const similar = similarEntries(entry, props.ordered, size);
  const bold = entry.weights.some((w) => w >= 600);
  return (
    <section className="vqe-browser-detail" aria-label={t("browser.details", { name: entry.name })}>
      <button type="button" onClick={props.onBack}>
        {t("browser.back")}
      </button>
      <h3>{entry.name}</h3>
      <FamilyState entry={entry} actions={props.actions} />
      <dl>
        <dt>{t("browser.about")}</dt>
        <dd>{family.designer ? t("browser.by", { designer: family.designer }) : t(`fonts.kind.${entry.kind}`)}</dd>
        <dt>{t("browser.stylesCount", { count: entry.weights.length })}</dt>
        <dd>
          {[
            entry.weights.join(" · "),
            ...(entry.italic ? [t("browser.italics")] : []),
            ...(entry.variable ? [t("browser.variable")] : []),
          ].join(" ")}
        </dd>
        <dt>{t("browser.files")}</dt>
        <dd>{bold ? t("browser.files.both") : `${t("browser.files.regular")} (${t("browser.files.usedForBold")})`}</dd>
        <dt>{t("browser.italic")}</dt>
        <dd>{t(entry.italic ? "browser.italic.yes" : "browser.italic.no")}</dd>
        <dt>{t("browser.letters")}</dt>
        <dd>
          {t(entry.lowercase === false ? "browser.letters.capitals" : "browser.letters.all")} ·{" "}
          {others > 0 ? t("browser.letters.more", { count: others }) : t("browser.letters.latin")}
        </dd>
        <dt>{t("browser.licence")}</dt>
        <dd>
          <Licence store={props.store} family={family} />
        </dd>
      </dl>
      <Letters previews={props.previews} familyId={entry.familyId} size={size} />
      <h4>{t("browser.yourWords")}</h4>
      <Preview previews={props.previews} familyId={entry.familyId} words={props.words} size={size} />
      <h4>{t("browser.similar", { size })}</h4>
      {similar.length === 0 ? (
        <p className="vqe-browser-hint">{t("browser.similar.none")}</p>
      ) : (
        <ul>
          {similar.map((e) => (
            <li key={e.familyId}>
              <button type="button" onClick={() => props.onOpen(e.familyId)}>
                {e.name}
              </button>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}

/** The browser over the store the Text panel uses; it opens the store each time it is shown. */
export function FontBrowser({ store }: { readonly store: WebFontStore }) {
  const { core } = useEditor();
  const ui = useUiState(core);
  const t = core.t;
  const settings = core.props.lettering?.settings;
  const feelsOn = settings?.fontFeelTags === true;
  const state = useSyncExternalStore(store.subscribe, store.getState);
  useSyncExternalStore(store.subscribe, () => store.revision);
  const system = core.props.lettering?.systemFonts;
  useSyncExternalStore(system?.subscribe ?? noSubscribe, () => system?.getState());
  useEffect(() => {
    void store.open();
  }, [store]);
  const measures = core.props.lettering?.measures;
  useSyncExternalStore(measures?.subscribe ?? noSubscribe, () => measures?.getRevision());
  // Each preview fetched is measured too, so the kind and clarity of a family show once it was seen.
  const previews = useMemo(
    () =>
      new BrowserPreviews(store, (familyId) =>
        measures?.request(downloadedMeasureKey(familyId), () => store.preview(familyId, false).then((p) => p.regular)),
      ),
    [store, measures],
  );
  const [words, setWords] = useState(() => startingPreview(core));
  const [size, setSize] = useState(() => clampSize(ui.textSpec.sizeRows));
  // Stitching every card follows typing a moment behind.
  const shownWords = useDeferredValue(words);
  const shownSize = useDeferredValue(size);
  const [filter, setFilter] = useState<BrowserFilter>(NO_BROWSER_FILTER);
  const [sort, setSort] = useState<BrowserSort>("best");
  const [shown, setShown] = useState(BROWSER_PAGE);
  const [detail, setDetail] = useState<string | null>(null);
  const [getting, setGetting] = useState<string | null>(null);
  const cellsPlural = t(`noun.cellsPlural.${core.pattern.craft}`);
  const close = () => core.store.set({ fontBrowserOpen: false });
  // A family in the text tool closes the font list too, as choosing a row there does.
  const chosen = () => core.store.set({ fontBrowserOpen: false, fontListOpen: false });
  const change = (next: Partial<BrowserFilter>) => {
    setFilter({ ...filter, ...next });
    setShown(BROWSER_PAGE);
  };

  const context = {
    size,
    feelsOn,
    kindWord: (kind: string) => t(`fonts.kind.${kind}`),
    feelWord: (feel: string) => t(`browser.feel.${feel}`),
  };
  const entries = browserEntries(store, state.families, (key) => measures?.get(key));
  const ordered = orderEntries(
    entries.filter((e) => passesFilter(e, filter, context)),
    sort,
    size,
    settings?.stitchScore ?? DEFAULT_LETTERING_SETTINGS.stitchScore,
  );
  const actions: FamilyActions = {
    here: (entry) => familyHere(store, entry.familyId, (name) => system?.family(name) != null, entry.name),
    getting,
    get: (entry) => {
      const switching = editedWords(core);
      setGetting(entry.familyId);
      getGoogleFont(core, entry.familyId).then(
        (got) => {
          setGetting(null);
          chosen();
          announce(core, entry.name, got, switching);
        },
        () => {
          setGetting(null);
          showToast(core, t("text.font.getFailed", { name: entry.name }));
        },
      );
    },
    use: (entry, where) => {
      const spec = core.ui.textSpec;
      const switching = editedWords(core);
      const id = where === "yours" ? `google:${entry.familyId}` : `system:${entry.name}`;
      const got: GotFont = { id, previous: spec.alphabetId, previousItalic: spec.italic === true, wasNew: false };
      chooseFont(core, id);
      core.props.lettering?.prefs?.used(id);
      chosen();
      announce(core, entry.name, got, switching);
    },
  };

  // The filters in use, each as a chip that takes it off.
  const chips: { label: string; off: () => void }[] = [
    ...[...filter.kinds].map((k) => ({
      label: t(`fonts.kind.${k}`),
      off: () => change({ kinds: toggled(filter.kinds, k) }),
    })),
    ...(feelsOn
      ? [...filter.feels].map((f) => ({
          label: t(`browser.feel.${f}`),
          off: () => change({ feels: toggled(filter.feels, f) }),
        }))
      : []),
    ...(filter.weightFrom > 100 || filter.weightTo < 900
      ? [
          {
            label: t("browser.weightChip", { from: filter.weightFrom, to: filter.weightTo }),
            off: () => change({ weightFrom: 100, weightTo: 900 }),
          },
        ]
      : []),
    ...[...filter.widths].map((w) => ({
      label: t(`browser.width.${w}`),
      off: () => change({ widths: toggled(filter.widths, w) }),
    })),
    ...(filter.minStyles > 1
      ? [
          {
            label: `${t("browser.styles")}: ${t("browser.styles.min", { count: filter.minStyles })}`,
            off: () => change({ minStyles: 1 }),
          },
        ]
      : []),
    ...HAS.filter((h) => filter[h]).map((h) => ({ label: t(`browser.has.${h}`), off: () => change({ [h]: false }) })),
    ...(filter.clearAt
      ? [{ label: t("browser.clearAt", { size, cellsPlural }), off: () => change({ clearAt: false }) }]
      : []),
  ];

  const opened = detail
    ? (ordered.find((e) => e.familyId === detail) ?? entries.find((e) => e.familyId === detail))
    : undefined;
  const openedFamily = opened && state.families.find((f) => f.id === opened.familyId);
  const stateText =
    state.status === "ready"
      ? null
      : state.status === "loading"
        ? t("browser.loading")
        : state.status === "offline"
          ? t("browser.offline")
          : t("browser.unavailable");

  return (
    <div className="vqe-browser-backdrop" onPointerDown={(e) => e.target === e.currentTarget && close()}>
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby="vqe-browser-title"
        className="vqe-browser"
        onKeyDown={(e) => {
          if (e.key !== "Escape") return;
          e.preventDefault();
          e.stopPropagation();
          close();
        }}
      >
        <header className="vqe-browser-head">
          <h2 id="vqe-browser-title">{t("fonts.browse")}</h2>
          <button type="button" aria-label={t("browser.close")} onClick={close}>
            ×
          </button>
        </header>
        {state.status === "ready" ? (
          <p className="vqe-browser-hint">{t("browser.subtitle", { count: entries.length })}</p>
        ) : null}
        <div className="vqe-browser-controls">
          <label className="vqe-opt-row">
            <span className="vqe-opt-label">{t("browser.previewText")}</span>
            <input
              type="text"
              value={words}
              maxLength={PREVIEW_CHARS}
              onChange={(e) => setWords(e.target.value.slice(0, PREVIEW_CHARS))}
            />
          </label>
          <div className="vqe-opt-row" role="group" aria-label={t("browser.size", { size, cellsPlural })}>
            <span className="vqe-opt-label">{t("browser.size", { size, cellsPlural })}</span>
            <button type="button" disabled={size <= MIN_SIZE} onClick={() => setSize(size - 1)}>
              {t("text.size.smaller")}
            </button>
            <button type="button" disabled={size >= MAX_SIZE} onClick={() => setSize(size + 1)}>
              {t("text.size.bigger")}
            </button>
          </div>
          <input
            type="search"
            aria-label={t(feelsOn ? "browser.search.feel" : "browser.search.kind")}
            placeholder={t(feelsOn ? "browser.search.feel" : "browser.search.kind")}
            value={filter.query}
            onChange={(e) => change({ query: e.target.value })}
          />
          <label className="vqe-opt-row">
            <span className="vqe-opt-label">{t("browser.sort")}</span>
            <select value={sort} onChange={(e) => setSort(e.target.value as BrowserSort)}>
              <option value="best">{t("browser.sort.best")}</option>
              <option value="az">{t("browser.sort.az")}</option>
            </select>
          </label>
          <fieldset className="vqe-browser-filters">
            <legend>{t("browser.kind")}</legend>
            {BROWSER_KINDS.map((k) => (
              <button
                key={k}
                type="button"
                aria-pressed={filter.kinds.has(k)}
                onClick={() => change({ kinds: toggled(filter.kinds, k) })}
              >
                {t(`fonts.kind.${k}`)}
              </button>
            ))}
          </fieldset>
          {feelsOn ? (
            <fieldset className="vqe-browser-filters">
              <legend>{t("browser.feel")}</legend>
              {Object.keys(FEELS).map((f) => (
                <button
                  key={f}
                  type="button"
                  aria-pressed={filter.feels.has(f)}
                  onClick={() => change({ feels: toggled(filter.feels, f) })}
                >
                  {t(`browser.feel.${f}`)}
                </button>
              ))}
            </fieldset>
          ) : null}
          <fieldset className="vqe-browser-filters">
            <legend>{t("browser.weight")}</legend>
            <input
              type="number"
              aria-label={t("browser.weightFrom")}
              min={100}
              max={filter.weightTo}
              step={100}
              value={filter.weightFrom}
              onChange={(e) =>
                change({ weightFrom: Math.min(filter.weightTo, Math.max(100, Number(e.target.value) || 100)) })
              }
            />
            <input
              type="number"
              aria-label={t("browser.weightTo")}
              min={filter.weightFrom}
              max={900}
              step={100}
              value={filter.weightTo}
              onChange={(e) =>
                change({ weightTo: Math.max(filter.weightFrom, Math.min(900, Number(e.target.value) || 900)) })
              }
            />
          </fieldset>
          <fieldset className="vqe-browser-filters">
            <legend>{t("browser.width")}</legend>
            {WIDTHS.map((w) => (
              <button
                key={w}
                type="button"
                aria-pressed={filter.widths.has(w)}
                onClick={() => change({ widths: toggled(filter.widths, w) })}
              >
                {t(`browser.width.${w}`)}
              </button>
            ))}
          </fieldset>
          <label className="vqe-opt-row">
            <span className="vqe-opt-label">{t("browser.styles")}</span>
            <select value={filter.minStyles} onChange={(e) => change({ minStyles: Number(e.target.value) })}>
              {MIN_STYLES.map((n) => (
                <option key={n} value={n}>
                  {n === 1 ? t("browser.styles.any") : t("browser.styles.min", { count: n })}
                </option>
              ))}
            </select>
          </label>
          <fieldset className="vqe-browser-filters">
            <legend>{t("browser.has")}</legend>
            {HAS.map((h) => (
              <button key={h} type="button" aria-pressed={filter[h]} onClick={() => change({ [h]: !filter[h] })}>
                {t(`browser.has.${h}`)}
              </button>
            ))}
          </fieldset>
          <Switch
            label={t("browser.clearAt", { size, cellsPlural })}
            on={filter.clearAt}
            onChange={() => change({ clearAt: !filter.clearAt })}
          />
          <span className="vqe-browser-hint">{t("browser.clearAt.hint")}</span>
          {chips.length > 0 ? (
            <div className="vqe-font-chips">
              {chips.map((c) => (
                <button
                  key={c.label}
                  type="button"
                  aria-label={t("browser.removeFilter", { name: c.label })}
                  onClick={c.off}
                >
                  {c.label} ×
                </button>
              ))}
              <button type="button" onClick={() => change({ ...NO_BROWSER_FILTER, query: filter.query })}>
                {t("browser.clearAll")}
              </button>
            </div>
          ) : null}
        </div>
        <div className="vqe-browser-body">
          {stateText ? (
            <p className="vqe-browser-hint" role="status">
              {stateText}
            </p>
          ) : opened && openedFamily ? (
            <Detail
              store={store}
              previews={previews}
              entry={opened}
              family={openedFamily}
              ordered={ordered}
              words={shownWords}
              size={shownSize}
              actions={actions}
              onBack={() => setDetail(null)}
              onOpen={setDetail}
            />
          ) : ordered.length === 0 ? (
            <p className="vqe-browser-hint" role="status">
              {t("browser.noMatch")}
            </p>
          ) : (
            <>
              <ul className="vqe-browser-cards" aria-label={t("browser.results")}>
                {ordered.slice(0, shown).map((entry) => (
                  <li key={entry.familyId} className="vqe-browser-card">
                    <button
                      type="button"
                      className="vqe-browser-name"
                      aria-label={t("browser.details", { name: entry.name })}
                      onClick={() => setDetail(entry.familyId)}
                    >
                      {entry.name}
                    </button>
                    <span className="vqe-browser-hint">
                      {t(`fonts.kind.${entry.kind}`)} · {t("fonts.styles", { count: browserStyles(entry) })}
                    </span>
                    <Preview previews={previews} familyId={entry.familyId} words={shownWords} size={shownSize} />
                    <FamilyState entry={entry} actions={actions} />
                  </li>
                ))}
              </ul>
              {ordered.length > shown ? (
                <button type="button" onClick={() => setShown(shown + BROWSER_PAGE)}>
                  {t("browser.more")}
                </button>
              ) : null}
            </>
          )}
        </div>
      </div>
    </div>
  );
}
