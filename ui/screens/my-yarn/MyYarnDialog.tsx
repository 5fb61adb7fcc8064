import { useMemo, useState, useSyncExternalStore } from "react";
import type { Pattern } from "../../document";
import type { YarnLibrary, YarnLine } from "../../document/yarn-library";
import { Button, Icon, IconButton, PrimaryButton } from "../../shell/components";
import { DialogFrame, type ToastInput } from "../../shell/overlays";
import { libraryEntryId, searchYarn, type OwnStashEntry, type StashEntry, type StashSettings } from "../../yarn";
import type { StashRemoval, StashSnapshot, StashStore } from "../../yarn/stores";
import { LotsEditor } from "./LotsEditor";
import {
  chartColours,
  libraryEntry,
  lineHeading,
  lotsToSave,
  pickerShades,
  stashGroups,
  stashSummary,
  type Translate,
} from "./model";
import { OwnItemForm } from "./OwnItemForm";
import { Chip, StashRowView } from "./StashRowView";
import "./my-yarn.css";

export interface MyYarnDialogProps {
  readonly store: StashStore;
  readonly settings: StashSettings;
  readonly library: YarnLibrary;
  readonly chart: { readonly name: string; readonly pattern: Pattern } | null;
  readonly showToast: (toast: ToastInput) => void;
  readonly t: Translate;
  readonly onClose: () => void;
}

/** The sub-view in place of the list: the line picker, the own-item form or the dye-lots editor. */
type View =
  | { readonly kind: "list" }
  | { readonly kind: "line"; readonly lineId: string }
  | { readonly kind: "form"; readonly editing: OwnStashEntry | null }
  | { readonly kind: "lots"; readonly id: string };

const LIST: View = { kind: "list" };

function Banners({ snapshot, t }: { readonly snapshot: StashSnapshot; readonly t: Translate }) {
  const texts: string[] = [];
  if (snapshot.problem === "unreadable")
    texts.push(t(snapshot.persistent ? "myYarn.banner.unreadable" : "myYarn.banner.unreadableKept"));
  else if (snapshot.problem === "partly") texts.push(t("myYarn.banner.partly"));
  else if (snapshot.problem === "newer") texts.push(t("myYarn.banner.newer"));
  if (snapshot.saveFailed) texts.push(t("myYarn.banner.saveFailed"));
  return (
    <>
      {texts.map((text) => (
        <div key={text} role="alert" className="vq-my-yarn__banner">
          <Icon name="triangle-alert" />
          <p>{text}</p>
        </div>
      ))}
    </>
  );
}

/** The line picker: a pill per shade, ticked while the stash holds it. */
function LinePicker({
  line,
  entries,
  store,
  t,
}: {
  readonly line: YarnLine;
  readonly entries: readonly StashEntry[];
  readonly store: StashStore;
  readonly t: Translate;
}) {
  const held = new Set(entries.map((entry) => entry.id));
  const has = (code: string) => held.has(libraryEntryId(line.id, code));
  return (
    <div className="vq-my-yarn__pills" role="group" aria-label={t("myYarn.picker.title", { line: line.fullName })}>
      {pickerShades(line, (shade) => has(shade.code)).map((shade) => (
        <label key={shade.code} className="vq-my-yarn__pill" title={`${shade.name} · ${shade.code}`}>
          <input
            type="checkbox"
            checked={has(shade.code)}
            onChange={(event) => {
              if (!event.target.checked) store.remove(libraryEntryId(line.id, shade.code));
              else {
                const entry = libraryEntry(line, shade);
                if (entry) store.add(entry);
              }
            }}
          />
          <Chip rgb={shade.rgb} />
          <span>{shade.name}</span>
        </label>
      ))}
    </div>
  );
}

/**
 * "My yarn": the user's stash, grouped by yarn line with their own items
 * last; a search of the library, a line's shades to tick, the own-item form
 * and the dye-lots editor. Every change goes through the store's checked
 * operations; closing acknowledges the problem the load found.
 */
export function MyYarnDialog({ store, settings, library, chart, showToast, t, onClose }: MyYarnDialogProps) {
  const snapshot = useSyncExternalStore(store.subscribe, store.getSnapshot);
  const { entries } = snapshot;
  const [query, setQuery] = useState("");
  const [view, setView] = useState<View>(LIST);
  const [menuFor, setMenuFor] = useState<string | null>(null);
  const groups = useMemo(() => stashGroups(entries, library, t), [entries, library, t]);
  const summary = stashSummary(entries, library, settings);
  const fromChart = useMemo(() => chartColours(entries, chart, library), [entries, chart, library]);
  const searching = query.trim() !== "" && view.kind === "list";
  const found = useMemo(() => searchYarn(query, library.lines), [query, library]);

  const close = () => {
    store.acknowledgeProblem();
    onClose();
  };
  const removed = (removal: StashRemoval, name: string) =>
    showToast({
      message: t("myYarn.removed", { name }),
      action: { label: t("myYarn.undo"), run: () => store.restore(removal.entry, removal.index) },
    });
  const addChart = () => {
    const added = store.addMany(fromChart.missing);
    if (added.length === 0) return;
    showToast({
      kind: "success",
      message: t("myYarn.addedChart", { count: added.length, chart: fromChart.name }),
      action: { label: t("myYarn.undo"), run: () => store.removeMany(added.map((entry) => entry.id)) },
    });
  };
  const saveLots = (entry: StashEntry, name: string, draft: Parameters<typeof lotsToSave>[1]) => {
    setView(LIST);
    const plan = lotsToSave(entry, draft);
    if (plan === null) return;
    const before = store.setLots(entry.id, plan.lots, plan.unlabelled);
    if (before)
      showToast({
        kind: "success",
        message: t("myYarn.lotsEditor.saved", { name }),
        action: { label: t("myYarn.undo"), run: () => store.replace(before) },
      });
  };

  const nameOf = (entry: StashEntry) =>
    entry.kind === "own" ? entry.name : (library.findShade(entry.lineId, entry.code)?.name ?? entry.code);
  const pickLine = view.kind === "line" ? library.findLine(view.lineId) : undefined;
  const lotsEntry = view.kind === "lots" ? store.get(view.id) : undefined;

  const search = (
    <div className="vq-my-yarn__search">
      <Icon name="search" />
      <input
        type="search"
        aria-label={t("myYarn.search")}
        placeholder={t("myYarn.search")}
        value={query}
        onChange={(event) => setQuery(event.target.value)}
      />
      {query !== "" ? (
        <IconButton icon="x" size="sm" label={t("myYarn.search.clear")} onClick={() => setQuery("")} />
      ) : null}
    </div>
  );
  const addOwn = (
    <Button variant="ghost" icon="plus" onClick={() => setView({ kind: "form", editing: null })}>
      {t("myYarn.addOwn")}
    </Button>
  );

  const results = () => {
    if (found.lines.length === 0 && found.shades.length === 0)
      return (
        <div className="vq-my-yarn__empty">
          <p>{t("myYarn.search.none", { query: query.trim() })}</p>
          <p className="vq-my-yarn__hint">{t("myYarn.search.noneOwn")}</p>
          {addOwn}
        </div>
      );
    const held = new Set(entries.map((entry) => entry.id));
    return (
      <>
        {found.lines.length > 0 ? (
          <section className="vq-my-yarn__group" aria-label={t("myYarn.search.lines")}>
            <h3>{t("myYarn.search.lines")}</h3>
            <ul>
              {found.lines.map((line) => (
                <li key={line.id} className="vq-my-yarn__row">
                  <div className="vq-my-yarn__names">
                    <span className="vq-my-yarn__name">{line.fullName}</span>
                    <span className="vq-my-yarn__code">{t(`newPattern.weightName.${line.weight}`)}</span>
                  </div>
                  <Button size="sm" onClick={() => setView({ kind: "line", lineId: line.id })}>
                    {t("myYarn.search.pickFrom", { line: line.fullName })}
                  </Button>
                </li>
              ))}
            </ul>
          </section>
        ) : null}
        {found.shades.length > 0 ? (
          <section className="vq-my-yarn__group" aria-label={t("myYarn.search.shades")}>
            <h3>{t("myYarn.search.shades")}</h3>
            <ul>
              {found.shades.map(({ line, shade }) => (
                <li key={`${line.id}:${shade.code}`} className="vq-my-yarn__row">
                  <Chip rgb={shade.rgb} />
                  <div className="vq-my-yarn__names">
                    <span className="vq-my-yarn__name">{shade.name}</span>
                    <span className="vq-my-yarn__code">
                      {t("myYarn.search.inLine", { line: line.fullName })} ·{" "}
                      {shade.codeKind === "item" ? t("myYarn.row.itemNumber", { code: shade.code }) : shade.code}
                    </span>
                  </div>
                  {held.has(libraryEntryId(line.id, shade.code)) ? (
                    <span className="vq-my-yarn__held">
                      <Icon name="check" />
                      {t("myYarn.search.inYours")}
                    </span>
                  ) : (
                    <Button
                      size="sm"
                      onClick={() => {
                        const entry = libraryEntry(line, shade);
                        if (entry) store.add(entry);
                      }}
                    >
                      {t("myYarn.search.have")}
                    </Button>
                  )}
                </li>
              ))}
            </ul>
          </section>
        ) : null}
      </>
    );
  };

  const list = () => (
    <>
      {summary.shades > 0 ? <p className="vq-my-yarn__summary">{t("myYarn.summary", summary)}</p> : null}
      {fromChart.missing.length > 0 ? (
        <Button icon="plus" onClick={addChart}>
          {t("myYarn.addChart")}
        </Button>
      ) : null}
      {snapshot.loaded && groups.length === 0 ? (
        <div className="vq-my-yarn__empty">
          <p className="vq-my-yarn__empty-title">{t("myYarn.empty.title")}</p>
          <p className="vq-my-yarn__hint">{t("myYarn.empty.body")}</p>
        </div>
      ) : null}
      {groups.map((group) => (
        <section key={group.id} className="vq-my-yarn__group" aria-label={group.heading}>
          <h3>{group.heading}</h3>
          <ul>
            {group.rows.map((row) => (
              <StashRowView
                key={row.entry.id}
                row={row}
                store={store}
                t={t}
                menuOpen={menuFor === row.entry.id}
                onMenu={(open) => setMenuFor(open ? row.entry.id : null)}
                onRemoved={removed}
                onChange={() => row.entry.kind === "own" && setView({ kind: "form", editing: row.entry })}
                onLots={() => setView({ kind: "lots", id: row.entry.id })}
              />
            ))}
          </ul>
        </section>
      ))}
      {addOwn}
    </>
  );

  const body = () => {
    if (view.kind === "form")
      return (
        <OwnItemForm
          editing={view.editing}
          kind={fromChart.itemKind}
          threadBeads={settings.threadBeads}
          t={t}
          onCancel={() => setView(LIST)}
          onSubmit={(entry) => {
            if (view.editing) store.replaceOwn(entry);
            else store.add(entry);
            setView(LIST);
          }}
        />
      );
    if (lotsEntry)
      return (
        <LotsEditor
          entry={lotsEntry}
          name={nameOf(lotsEntry)}
          t={t}
          onCancel={() => setView(LIST)}
          onSave={(draft) => saveLots(lotsEntry, nameOf(lotsEntry), draft)}
        />
      );
    if (pickLine)
      return (
        <div className="vq-my-yarn__picker-view">
          <Button variant="ghost" icon="chevron-left" onClick={() => setView(LIST)}>
            {t("myYarn.picker.back")}
          </Button>
          <h3>{t("myYarn.picker.title", { line: pickLine.fullName })}</h3>
          <p className="vq-my-yarn__hint">{lineHeading(pickLine, t)}</p>
          <LinePicker line={pickLine} entries={entries} store={store} t={t} />
        </div>
      );
    return (
      <>
        {search}
        {searching ? results() : list()}
      </>
    );
  };

  return (
    <DialogFrame
      title={t("myYarn.title")}
      description={t("myYarn.lead")}
      size="lg"
      onClose={close}
      closeLabel={t("a11y.dialogClose")}
      className="vq-my-yarn"
      toastDock
      footerStart={
        <p className="vq-my-yarn__footnote">
          {pickLine ? t("myYarn.picker.hint") : t(snapshot.persistent ? "myYarn.footer" : "myYarn.footer.session")}
        </p>
      }
      footer={<PrimaryButton onClick={pickLine ? () => setView(LIST) : close}>{t("myYarn.done")}</PrimaryButton>}
    >
      <Banners snapshot={snapshot} t={t} />
      <div className="vq-my-yarn__body">{body()}</div>
    </DialogFrame>
  );
}
