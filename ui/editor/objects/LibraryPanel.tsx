import { useEffect, useRef, useState } from "react";
import type { Rgb } from "../../base/vocabulary";
import {
  builtinAlphabets,
  libraryItemPicture,
  searchLibrary,
  type LibraryItem,
  type LibraryKind,
} from "../../lettering";
import { canEdit } from "../gateway/editability";
import { CommandButton } from "../view-kit/CommandButton";
import { useEditor } from "../view-kit/context";
import { Choice } from "../view-kit/option-rows";
import { useDocumentRevision, useUiState } from "../view-kit/use-store";
import {
  deleteLibraryItem,
  ensureLibrary,
  libraryList,
  saveSelectionAsMotif,
  // an editor operation, not a React hook
  useLibraryItem as applyLibraryItem,
} from "./library";
import { libraryService } from "./state";
import { chartOnlyFonts, editFont, keepChartFont } from "./font-lab";
import "./objects.css";

const PICTURE_PX = 100;
const INK: Rgb = { r: 47, g: 60, b: 86 };
const KINDS: readonly (LibraryKind | "all")[] = ["all", "motif", "alphabet", "border"];

/** An item drawn as squares, its larger side filling the 100 × 100 picture, centred. */
function ItemPicture({ item, ink }: { readonly item: LibraryItem; readonly ink: Rgb }) {
  const canvas = useRef<HTMLCanvasElement>(null);
  useEffect(() => {
    const ctx = canvas.current?.getContext("2d");
    if (!ctx) return;
    const pic = libraryItemPicture(item, ink);
    ctx.clearRect(0, 0, PICTURE_PX, PICTURE_PX);
    if (pic.cols === 0 || pic.rows === 0) return;
    const size = PICTURE_PX / Math.max(pic.cols, pic.rows);
    const x0 = (PICTURE_PX - pic.cols * size) / 2;
    const y0 = (PICTURE_PX - pic.rows * size) / 2;
    for (let r = 0; r < pic.rows; r++) {
      for (let c = 0; c < pic.cols; c++) {
        const n = pic.cells[r * pic.cols + c]!;
        const rgb = n > 0 ? pic.colors[n - 1] : undefined;
        if (!rgb) continue;
        ctx.fillStyle = `rgb(${rgb.r} ${rgb.g} ${rgb.b})`;
        ctx.fillRect(x0 + c * size, y0 + r * size, Math.ceil(size), Math.ceil(size));
      }
    }
  }, [item, ink]);
  return <canvas ref={canvas} width={PICTURE_PX} height={PICTURE_PX} className="vqe-library-picture" aria-hidden />;
}

function LibraryCard({
  item,
  ink,
  selected,
}: {
  readonly item: LibraryItem;
  readonly ink: Rgb;
  readonly selected: boolean;
}) {
  const { core } = useEditor();
  const t = core.t;
  return (
    <li className="vqe-library-card" data-selected={selected || undefined}>
      <button
        type="button"
        className="vqe-library-use"
        aria-pressed={selected}
        onClick={() => applyLibraryItem(core, item.id)}
      >
        <ItemPicture item={item} ink={ink} />
        <span className="vqe-library-name">{item.name}</span>
        <span className="vqe-library-kind">{t(`library.kind.${item.kind}`)}</span>
      </button>
      {item.kind === "alphabet" ? (
        <button
          type="button"
          className="vqe-library-change"
          aria-label={t("library.change", { name: item.name })}
          title={t("library.change", { name: item.name })}
          onClick={() => void editFont(core, item.alphabet.id)}
          disabled={!canEdit(core)}
        >
          ✎
        </button>
      ) : null}
      {item.builtIn ? (
        <span className="vqe-library-badge" title={t("library.builtIn")}>
          {t("library.builtIn")}
        </span>
      ) : (
        <button
          type="button"
          className="vqe-library-delete"
          aria-label={t("library.delete", { name: item.name })}
          title={t("library.delete", { name: item.name })}
          onClick={() => void deleteLibraryItem(core, item.id)}
        >
          ×
        </button>
      )}
    </li>
  );
}

/** The Library panel: search, the kind, the items as cards, and saving the selection as a motif. */
export function LibraryPanel() {
  const { core } = useEditor();
  const ui = useUiState(core);
  useDocumentRevision(core.doc);
  const [name, setName] = useState("");
  useEffect(() => void ensureLibrary(core), [core]);
  const t = core.t;
  const items = searchLibrary(libraryList(core), { kind: ui.libraryKind, query: ui.libraryQuery });
  const ink = core.entry(ui.textSpec.key)?.rgb ?? INK;
  const savesMotifs = ui.libraryKind === "all" || ui.libraryKind === "motif";
  const saveLabel = t(core.doc.selection ? "library.saveSelection" : "library.saveChart");
  return (
    <section className="vqe-library" aria-labelledby="vqe-library-title">
      <h2 id="vqe-library-title">{t("library.title")}</h2>
      <input
        type="search"
        className="vqe-opt-row"
        aria-label={t("library.search")}
        placeholder={t("library.search")}
        value={ui.libraryQuery}
        onChange={(e) => core.store.set({ libraryQuery: e.target.value })}
      />
      <Choice
        label={t("library.kind")}
        value={ui.libraryKind}
        options={KINDS.map((k) => [k, t(`library.kind.${k}`)] as const)}
        onChange={(libraryKind) => core.store.set({ libraryKind })}
      />
      <CommandButton id="edit.clipArt" label={t("library.clipArt")} />
      {savesMotifs ? (
        <form
          className="vqe-library-save"
          onSubmit={(e) => {
            e.preventDefault();
            void saveSelectionAsMotif(core, name).then((saved) => saved && setName(""));
          }}
        >
          <label className="vqe-opt-row">
            <span className="vqe-opt-label">{saveLabel}</span>
            <input
              value={name}
              placeholder={t("objects.library.defaultName")}
              onChange={(e) => setName(e.target.value)}
              disabled={!canEdit(core)}
            />
          </label>
          <button type="submit" disabled={!canEdit(core)}>
            {t("library.save")}
          </button>
          {libraryService(core).persistent ? null : <p className="vqe-opt-hint">{t("library.sessionOnly")}</p>}
        </form>
      ) : null}
      {items.length === 0 ? (
        <p className="vqe-opt-hint">{t("library.empty")}</p>
      ) : (
        <ul className="vqe-library-grid" aria-label={t("library.title")}>
          {items.map((item) => (
            <LibraryCard key={item.id} item={item} ink={ink} selected={ui.librarySelected === item.id} />
          ))}
        </ul>
      )}
      {ui.libraryKind === "alphabet" || ui.libraryKind === "all"
        ? chartOnlyFonts(core).map((font) => (
            <div key={font.id} className="vqe-library-keep" role="note">
              <p>{t("library.keepFont.note", { name: font.name })}</p>
              <button type="button" disabled={!canEdit(core)} onClick={() => void keepChartFont(core, font.id)}>
                {t("library.keepFont")}
              </button>
            </div>
          ))
        : null}
      {ui.libraryKind === "alphabet" ? (
        <section className="vqe-library-fonts" aria-label={t("library.startFont")}>
          <h3>{t("library.startFont")}</h3>
          <p className="vqe-opt-hint">{t("library.startFont.note")}</p>
          <CommandButton id="objects.newFont" label={t("library.startFont.blank")} />
          {builtinAlphabets().map((a) => (
            <CommandButton
              key={a.id}
              id="objects.newFont"
              args={{ templateId: a.id }}
              label={t("library.startFont.from", { name: a.name })}
            />
          ))}
          <CommandButton id="objects.importFont" label={t("library.startFont.open")} />
        </section>
      ) : null}
    </section>
  );
}
