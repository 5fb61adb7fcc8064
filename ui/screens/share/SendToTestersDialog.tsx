import { useEffect, useState, type ReactNode } from "react";
import {
  linkDaysUntil,
  shareProblemTextKey,
  testUpdateSnapshot,
  utcDateAfter,
  type ShareManager,
  type ShareManagerResult,
  type ShareTestRecord,
} from "../../app/sharing";
import { Button, Field, IconButton, PrimaryButton, SecondaryButton, Spinner } from "../../shell/components";
import type { AppCore } from "../../shell/core";
import { DialogFrame } from "../../shell/overlays";
import { loadShareSnapshot, type ShareSnapshot } from "../../sharing";
import { useShareDialog } from "./manager";
import { ProblemNotice, SHARE_HOST as HOST, SignInNotice } from "./notices";
import "./share.css";

const MAX_NAME = 120;
const MAX_TESTER = 60;
const MAX_NOTE = 2000;
/** Crafts worked by symbol off the chart: testers see only the chart. */
const CHART_ONLY = new Set(["crossStitch", "diamondPainting"]);

type Tab = NonNullable<AppCore["documents"]["activeChart"]>;

/** The dialog's frame, the same for the sign-in notice, the start form and the running test. */
function SendFrame({
  t,
  onClose,
  footer,
  children,
}: {
  readonly t: AppCore["t"];
  readonly onClose: () => void;
  readonly footer: ReactNode;
  readonly children: ReactNode;
}) {
  return (
    <DialogFrame
      title={t("share.send.title")}
      description={t("share.send.intro")}
      size="lg"
      className="vq-share-dialog"
      onClose={onClose}
      closeLabel={t("a11y.dialogClose")}
      footer={footer}
    >
      {children}
    </DialogFrame>
  );
}

/** Busy while an action runs; its problem as the text key to show. */
function useAction() {
  const [busy, setBusy] = useState(false);
  const [problem, setProblem] = useState<string | null>(null);
  const run = async <T,>(action: () => Promise<ShareManagerResult<T>>, done?: (value: T) => void) => {
    setBusy(true);
    setProblem(null);
    let result: ShareManagerResult<T>;
    try {
      result = await action();
    } catch {
      // The snapshot builder refuses a chart it cannot share.
      result = { ok: false, problem: "bad" };
    }
    setBusy(false);
    if (result.ok) done?.(result.value);
    else setProblem(shareProblemTextKey(result.problem));
  };
  return { busy, problem, run };
}

/** The days a link lasts and the range of end dates offered. */
function useEndDate(core: AppCore) {
  const days = core.remoteConfig.config.flags.share.testerLinkDays;
  const now = Date.now();
  const [date, setDate] = useState(() => utcDateAfter(now, days.default));
  return {
    date,
    min: utcDateAfter(now, 1),
    max: utcDateAfter(now, days.max),
    // Clearing the field keeps the date it had.
    change: (value: string) => value && setDate(value),
    linkDays: () => linkDaysUntil(date, Date.now(), days.max),
  };
}

/** Sending the active chart to testers: sign-in notice, start form, running test, end confirmation. */
export function SendToTestersDialog({ onClose }: { readonly onClose: () => void }) {
  const { core, manager, tab, signedIn, id } = useShareDialog(onClose);
  const { t } = core;
  const test = id ? manager.test(id) : null;

  if (!tab?.doc) return null;
  if (!signedIn) {
    return (
      <SendFrame
        t={t}
        onClose={onClose}
        footer={<SecondaryButton onClick={onClose}>{t("action.cancel")}</SecondaryButton>}
      >
        <SignInNotice core={core} onClose={onClose} />
      </SendFrame>
    );
  }
  return test && id ? (
    <RunningTest core={core} manager={manager} tab={tab} id={id} test={test} onClose={onClose} />
  ) : (
    <StartForm core={core} manager={manager} tab={tab} id={id} onClose={onClose} />
  );
}

interface ViewProps {
  readonly core: AppCore;
  readonly manager: ShareManager;
  readonly tab: Tab;
  readonly onClose: () => void;
}

function StartForm({ core, manager, tab, id, onClose }: ViewProps & { readonly id: string | null }) {
  const { t, settings } = core;
  const pattern = tab.doc!.pattern;
  const config = manager.config();
  const business = settings.get().brand.businessName.trim();
  const [name, setName] = useState(tab.name);
  const [testers, setTesters] = useState([""]);
  const [showName, setShowName] = useState(false);
  const [note, setNote] = useState("");
  const until = useEndDate(core);
  const { busy, problem, run } = useAction();
  const names = testers.map((tester) => tester.trim()).filter(Boolean);

  const start = () =>
    void run(async () => {
      // A chart whose id the service cannot take shares nothing.
      if (id === null) return { ok: false, problem: "bad" } as const;
      const shareSnapshotFor = await loadShareSnapshot();
      const snapshot = shareSnapshotFor(pattern, {
        title: name.trim() || tab.name,
        designer: showName && business ? business : null,
        note: note.trim() || null,
        format: settings.get().instructionFormat,
      });
      return manager.startTest(id, snapshot, names, until.linkDays());
    });

  return (
    <SendFrame
      t={t}
      onClose={onClose}
      footer={
        <>
          <SecondaryButton onClick={onClose}>{t("action.cancel")}</SecondaryButton>
          <PrimaryButton onClick={start} disabled={busy || names.length === 0}>
            {busy && <Spinner />}
            {t("share.send.start")}
          </PrimaryButton>
        </>
      }
    >
      <div className="vq-share vq-dialog-form">
        {problem && <ProblemNotice text={t(problem, { host: HOST })} />}
        <Field label={t("share.send.name")}>
          {({ id: fieldId }) => (
            <input id={fieldId} maxLength={MAX_NAME} value={name} onChange={(e) => setName(e.target.value)} />
          )}
        </Field>
        <fieldset className="vq-share__testers">
          <legend>{t("share.send.testers")}</legend>
          {testers.map((tester, i) => (
            <div className="vq-share__tester" key={i}>
              <input
                aria-label={`${t("share.send.testers")} ${i + 1}`}
                placeholder={t("share.send.testerPlaceholder")}
                maxLength={MAX_TESTER}
                value={tester}
                onChange={(e) => setTesters(testers.map((old, j) => (j === i ? e.target.value : old)))}
              />
              {testers.length > 1 && (
                <IconButton
                  icon="x"
                  label={t("share.send.remove")}
                  onClick={() => setTesters(testers.filter((_, j) => j !== i))}
                />
              )}
            </div>
          ))}
          <Button
            icon="plus"
            size="sm"
            disabled={testers.length >= config.maxLinksPerPattern}
            onClick={() => setTesters([...testers, ""])}
          >
            {t("share.send.addTester")}
          </Button>
        </fieldset>
        <Field label={t("share.send.until")}>
          {({ id: fieldId }) => (
            <input
              id={fieldId}
              type="date"
              min={until.min}
              max={until.max}
              value={until.date}
              onChange={(e) => until.change(e.target.value)}
            />
          )}
        </Field>
        {CHART_ONLY.has(pattern.craft) && <p className="vq-muted">{t("share.send.noRows")}</p>}
        {business && (
          <label className="vq-share__check">
            <input type="checkbox" checked={showName} onChange={(e) => setShowName(e.target.checked)} />
            {t("share.send.showName")}
          </label>
        )}
        <Field label={t("share.send.note")}>
          {({ id: fieldId }) => (
            <textarea
              id={fieldId}
              rows={3}
              maxLength={MAX_NOTE}
              value={note}
              onChange={(e) => setNote(e.target.value)}
            />
          )}
        </Field>
        <p className="vq-muted">{t("share.send.honest", { host: HOST })}</p>
      </div>
    </SendFrame>
  );
}

function RunningTest({
  core,
  manager,
  tab,
  id,
  test,
  onClose,
}: ViewProps & { readonly id: string; readonly test: ShareTestRecord }) {
  const { t, overlays, services, settings } = core;
  const until = useEndDate(core);
  const { busy, problem, run } = useAction();
  const [adding, setAdding] = useState("");
  const [confirming, setConfirming] = useState(false);
  const live = test.links.filter((link) => link.revokedAt === null);

  useEffect(() => {
    // What testers did since the dialog last showed: opened links, new notes.
    void manager.refreshLinks(id);
    void manager.refreshNotes(id);
  }, [manager, id]);

  const update = () =>
    void run(
      async () => {
        const snapshot: ShareSnapshot = await testUpdateSnapshot(
          tab.doc!.pattern,
          test,
          settings.get().instructionFormat,
        );
        return manager.sendUpdate(id, snapshot);
      },
      () => overlays.showToast({ message: t("share.send.updated"), kind: "success" }),
    );
  const add = () =>
    void run(
      () => manager.addTester(id, adding.trim(), until.linkDays()),
      () => setAdding(""),
    );
  const end = () =>
    void run(
      () => manager.endTest(id),
      () => {
        overlays.showToast({ message: t("share.send.ended"), kind: "success" });
        onClose();
      },
    );
  const copy = async (url: string) => {
    if (await services.shell.copyText(url)) overlays.showToast({ message: t("share.send.copied"), kind: "success" });
  };
  const notice = problem && <ProblemNotice text={t(problem, { host: HOST })} />;

  if (confirming) {
    return (
      <DialogFrame
        role="alertdialog"
        title={t("share.send.endConfirm.title", { host: HOST })}
        className="vq-share-dialog"
        onClose={() => setConfirming(false)}
        closeLabel={t("a11y.dialogClose")}
        footer={
          <>
            <SecondaryButton onClick={() => setConfirming(false)}>{t("action.cancel")}</SecondaryButton>
            <Button variant="destructive" disabled={busy} onClick={end}>
              {busy && <Spinner />}
              {t("share.send.endConfirm.go")}
            </Button>
          </>
        }
      >
        <div className="vq-share vq-dialog-form">
          {notice}
          <p>{t("share.send.endConfirm.body")}</p>
        </div>
      </DialogFrame>
    );
  }

  return (
    <SendFrame
      t={t}
      onClose={onClose}
      footer={
        <>
          <SecondaryButton disabled={busy} onClick={() => setConfirming(true)}>
            {t("share.send.end")}
          </SecondaryButton>
          <SecondaryButton disabled={busy} onClick={update}>
            {t("share.send.update")}
          </SecondaryButton>
          <PrimaryButton onClick={onClose}>{t("share.send.done")}</PrimaryButton>
        </>
      }
    >
      <div className="vq-share vq-dialog-form">
        {notice}
        <p className="vq-muted" role="status">
          {t("share.send.running", { title: test.title, count: live.length })}
        </p>
        <ul className="vq-share__links">
          {test.links.map((link) => (
            <li key={link.id} className="vq-share__link" data-removed={link.revokedAt !== null || undefined}>
              <span className="vq-share__label">{link.label}</span>
              {link.revokedAt !== null ? (
                <span className="vq-muted">{t("share.send.removed")}</span>
              ) : (
                <>
                  {link.firstUsedAt !== null && <span className="vq-share__opened">{t("share.send.opened")}</span>}
                  <Button size="sm" onClick={() => void copy(link.url)}>
                    {t("share.send.copyLink")}
                  </Button>
                  <IconButton
                    icon="x"
                    label={`${t("share.send.remove")}: ${link.label ?? ""}`}
                    onClick={() => void run(() => manager.removeTester(id, link.id))}
                  />
                </>
              )}
            </li>
          ))}
        </ul>
        <div className="vq-share__tester">
          <input
            aria-label={t("share.send.addTester")}
            placeholder={t("share.send.testerPlaceholder")}
            maxLength={MAX_TESTER}
            value={adding}
            onChange={(e) => setAdding(e.target.value)}
          />
          <Button icon="plus" disabled={busy || adding.trim() === ""} onClick={add}>
            {t("share.send.addTester")}
          </Button>
        </div>
        <p className="vq-muted">{t("share.send.honest", { host: HOST })}</p>
      </div>
    </SendFrame>
  );
}
