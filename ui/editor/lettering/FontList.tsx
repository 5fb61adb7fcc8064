// The font list of the Text panel: kind chips with counts, the filter, the
// only-clear switch, and the groups with each font's name drawn in itself.
import { useEffect, useId, useRef, useState, useSyncExternalStore, type RefObject } from "react";
import { listEmbeddedFonts, type StitchAlphabet } from "../../fonts";
import type { Translate } from "../helpers";
import { useEditor } from "../view-kit/context";
import { useUiState } from "../view-kit/use-store";
import { Switch } from "../view-kit/option-rows";
import { fontBytesForMeasure } from "./font-files";
import { AddFont, FontAbout } from "./FontAbout";
import { builtinFaceFamily, listFaces, type FaceBytes } from "./font-faces";
import { chartAlphabets } from "./fonts";
import { useFontSources } from "./font-sources";
import { chooseFont } from "./web-fonts";
import {
  badgeText,
  chipCounts,
  fontGroups,
  fontListItems,
  KIND_CHIPS,
  type FontListItem,
  type GroupId,
  type KindChip,
} from "./font-list";

const NO_PREFS = { favorites: [] as readonly string[], recents: [] as readonly string[] };
const noSubscribe = () => () => undefined;
/**
 * The family to draw a row's name in: a built-in font's own asset, or an
 * installed font's or font file's bytes once its row has been in view.
 */
function useOwnFace(item: FontListItem, load: FaceBytes): { ref: RefObject<HTMLButtonElement>; family?: string } {
  const ref = useRef<HTMLButtonElement>(null);
  // The loader is a new closure every render; the key names the same bytes.
  const loader = useRef(load);
  loader.current = load;
  const builtin = item.bitmap ? undefined : builtinFaceFamily(item.id);
  const key = builtin || item.bitmap ? undefined : item.measureKey;
  const [family, setFamily] = useState(() => (key ? listFaces.known(key) : undefined));
  useEffect(() => {
    const element = ref.current;
    if (!key || family !== undefined || !element || typeof IntersectionObserver === "undefined") return;
    let cancel: (() => void) | undefined;
    const seen = new IntersectionObserver((entries) => {
      if (!entries.some((e) => e.isIntersecting)) return;
      seen.disconnect();
      cancel = listFaces.request(key, () => loader.current(), setFamily);
    });
    seen.observe(element);
    return () => {
      seen.disconnect();
      cancel?.();
    };
  }, [key, family]);
  return { ref, family: builtin ?? family ?? undefined };
}

/** A stitch alphabet's name drawn square by square from its own glyphs. */
function AlphabetName({ alphabet, name }: { readonly alphabet: StitchAlphabet; readonly name: string }) {
  const squares: [number, number][] = [];
  let x = 0;
  for (const ch of name) {
    const glyph = alphabet.glyphs[ch] ?? alphabet.glyphs[ch.toUpperCase()];
    if (!glyph) {
      x += alphabet.spaceWidth + alphabet.tracking;
      continue;
    }
    glyph.rows.forEach((row, r) => [...row].forEach((c, i) => c !== "." && squares.push([x + i, r])));
    x += glyph.width + alphabet.tracking;
  }
  return (
    <svg viewBox={`0 0 ${Math.max(1, x)} ${alphabet.height}`} role="img" aria-label={name}>
      {squares.map(([cx, cy]) => (
        <rect key={`${cx},${cy}`} x={cx} y={cy} width={1} height={1} fill="currentColor" />
      ))}
    </svg>
  );
}

/** A font's row; its About part only where the font lives (not among favourites and recents). */
function FontRow({ item, size, home }: { readonly item: FontListItem; readonly size: number; readonly home: boolean }) {
  const { core } = useEditor();
  const ui = useUiState(core);
  const t = core.t;
  const prefs = core.props.lettering?.prefs;
  const favorite = useSyncExternalStore(prefs?.subscribe ?? noSubscribe, () =>
    (prefs?.getState() ?? NO_PREFS).favorites.includes(item.id),
  );
  const measures = core.props.lettering?.measures;
  const measureKey = item.minRows === undefined ? item.measureKey : undefined;
  useEffect(() => {
    if (measureKey) measures?.request(measureKey, () => fontBytesForMeasure(core, item.id, measureKey));
  }, [core, measures, item.id, measureKey]);
  const badge = badgeText(item, size, measureKey !== undefined && measures?.unreadable(measureKey) === true);
  const { ref, family } = useOwnFace(item, () => fontBytesForMeasure(core, item.id, item.measureKey ?? ""));
  const row = (
    <div className="vqe-font-row" role="option" aria-selected={ui.textSpec.alphabetId === item.id}>
      <button
        ref={ref}
        type="button"
        className="vqe-font-name"
        style={family ? { fontFamily: `"${family}", sans-serif` } : undefined}
        onClick={() => {
          chooseFont(core, item.id);
          prefs?.used(item.id);
          core.store.set({ fontListOpen: false });
        }}
      >
        {item.bitmap ? <AlphabetName alphabet={item.bitmap} name={item.name} /> : item.name}
      </button>
      <span className="vqe-opt-hint">
        {t(badge.key, badge.vars)} · {t("fonts.styles", { count: item.styles })}
        {noteText(t, item)}
      </span>
      {prefs ? (
        <button
          type="button"
          aria-pressed={favorite}
          aria-label={t(favorite ? "fonts.star.remove" : "fonts.star.add", { name: item.name })}
          onClick={() => prefs.toggleFavorite(item.id)}
        >
          {favorite ? "★" : "☆"}
        </button>
      ) : (
        <span />
      )}
    </div>
  );
  const about = home && (item.home === "computer" || item.id.startsWith("user:"));
  return (
    <>
      {row}
      {about ? <FontAbout item={item} /> : null}
    </>
  );
}

function noteText(t: Translate, item: FontListItem): string {
  if (item.note === "made") return ` · ${t("fonts.note.made")}`;
  if (item.note === "chart") return ` · ${t("fonts.note.chart")}`;
  if (item.note === "carried") return ` · ${t("fonts.note.carried")}`;
  if (item.note) return ` · ${t("fonts.note.file", { file: item.note.file })}`;
  return "";
}

const GROUP_KEYS: Readonly<Record<GroupId, string>> = {
  favorites: "fonts.group.favorites",
  recent: "fonts.group.recent",
  stitching: "fonts.group.stitching",
  yours: "fonts.group.yours",
  downloaded: "fonts.group.downloaded",
  computer: "fonts.group.computer",
};

/** Opens the font browser; the hint counts the families when the store has listed them. */
function BrowseFontsRow({ count }: { readonly count: number }) {
  const { core } = useEditor();
  const t = core.t;
  const hint = useId();
  return (
    <button
      type="button"
      className="vqe-font-browse"
      aria-label={t("fonts.browse")}
      aria-describedby={hint}
      onClick={() => core.store.set({ fontBrowserOpen: true })}
    >
      {t("fonts.browse")}
      <span id={hint} className="vqe-opt-hint">
        {count > 0 ? t("fonts.browse.hint", { count }) : t("fonts.browse.hintNoCount")}
      </span>
    </button>
  );
}

/** The list of every font this build has, filtered and grouped. */
export function FontList() {
  const { core } = useEditor();
  const ui = useUiState(core);
  const t = core.t;
  const [kind, setKind] = useState<KindChip>("all");
  const query = ui.fontQuery;
  const setQuery = (fontQuery: string) => core.store.set({ fontQuery });
  const [onlyClear, setOnlyClear] = useState(false);
  const [folded, setFolded] = useState<ReadonlySet<GroupId>>(new Set());
  const lettering = core.props.lettering;
  const prefs = useSyncExternalStore(
    lettering?.prefs?.subscribe ?? noSubscribe,
    () => lettering?.prefs?.getState() ?? NO_PREFS,
  );
  const size = ui.textSpec.sizeRows;
  const sources = useFontSources(core);
  const items = fontListItems({
    chartAlphabets: chartAlphabets(core),
    carriedFonts: listEmbeddedFonts(core.pattern),
    ...sources,
  });
  const counts = chipCounts(items);
  const words = (item: FontListItem) => ({
    kind: item.kind ? t(`fonts.kind.${item.kind}`) : "",
    group: t(GROUP_KEYS[item.home]),
  });
  const groups = fontGroups(
    items,
    { kind, query, onlyClear, size },
    prefs,
    lettering?.settings.recentFonts ?? 5,
    words,
  );
  const shown = groups.reduce((n, g) => n + g.items.length, 0);
  const cellsPlural = t(`noun.cellsPlural.${core.pattern.craft}`);
  return (
    <div className="vqe-font-list" aria-label={t("fonts.list.label")}>
      {/* First, so getting more fonts is in view without scrolling the list. */}
      {lettering?.downloads ? <BrowseFontsRow count={sources.webFamilies} /> : null}
      <div className="vqe-font-chips" role="radiogroup">
        {KIND_CHIPS.map((k) => (
          <button key={k} type="button" role="radio" aria-checked={kind === k} onClick={() => setKind(k)}>
            {t(`fonts.kind.${k}`)} {counts[k]}
          </button>
        ))}
      </div>
      <input
        type="search"
        aria-label={t("fonts.filter")}
        placeholder={t("fonts.filter")}
        value={query}
        onChange={(e) => setQuery(e.target.value)}
      />
      <Switch
        label={t("fonts.onlyClear", { size, cellsPlural })}
        on={onlyClear}
        onChange={() => setOnlyClear(!onlyClear)}
      />
      {shown === 0 ? (
        <p className="vqe-opt-hint">{query.trim() !== "" ? t("fonts.none", { query }) : t("fonts.noneClear")}</p>
      ) : null}
      {groups.map((g) => {
        const name = t(GROUP_KEYS[g.id]);
        const open = !folded.has(g.id);
        return (
          <section key={g.id} className="vqe-font-group" role="listbox" aria-label={name}>
            <h4>
              <button
                type="button"
                aria-expanded={open}
                aria-label={t("fonts.group.toggle", { name })}
                onClick={() => setFolded(new Set(open ? [...folded, g.id] : [...folded].filter((x) => x !== g.id)))}
              >
                {name}
              </button>
            </h4>
            {open
              ? g.items.map((item) => (
                  <FontRow key={`${g.id}:${item.id}`} item={item} size={size} home={g.id === item.home} />
                ))
              : null}
            {g.id === "yours" ? <AddFont /> : null}
          </section>
        );
      })}
      {sources.systemStatus === "loading" ? <p className="vqe-opt-hint">{t("fonts.loadingComputer")}</p> : null}
      {lettering?.openLicences ? (
        <button type="button" onClick={lettering.openLicences}>
          {t("fonts.licences")}
        </button>
      ) : null}
    </div>
  );
}
