import { useState, useSyncExternalStore, type FormEvent } from "react";
import { Field, PrimaryButton, SecondaryButton } from "../../shell/components";
import { useCore } from "../../shell/core";
import { DialogFrame } from "../../shell/overlays";
import type { AccountStep } from "../../shell/account";
import "./account.css";

type Mode = "signIn" | "signUp" | "code" | "reset";

/** The text of a step that did not sign in, or null when there is none to show. */
function stepText(step: AccountStep): { key: string; alert: boolean } | null {
  switch (step.kind) {
    case "offline":
      return { key: "account.offline", alert: true };
    case "badResponse":
      return { key: "account.badResponse", alert: true };
    case "refused":
      return { key: `account.error.${step.code}`, alert: true };
    default:
      return null;
  }
}

/** Signing in, making an account, the e-mail code, a password reset; and, once signed in, who is. */
export function AccountDialog({ onClose }: { readonly onClose: () => void }) {
  const { t, account } = useCore();
  const snapshot = useSyncExternalStore(
    (listener) => account.subscribe(listener),
    () => account.getSnapshot(),
  );
  const [mode, setMode] = useState<Mode>("signIn");
  const [email, setEmail] = useState("");
  const [password, setPassword] = useState("");
  const [code, setCode] = useState("");
  const [busy, setBusy] = useState(false);
  const [note, setNote] = useState<{ key: string; alert: boolean } | null>(null);

  const run = async (action: () => Promise<AccountStep>, sentKey?: string) => {
    setBusy(true);
    setNote(null);
    const step = await action();
    setBusy(false);
    if (step.kind === "needsCode") setMode("code");
    else if (step.kind === "sent" && sentKey) setNote({ key: sentKey, alert: false });
    else setNote(stepText(step));
  };
  const switchTo = (next: Mode) => {
    setMode(next);
    setNote(null);
  };

  if (snapshot.profile) {
    return (
      <DialogFrame
        title={t("account.title.signedIn")}
        onClose={onClose}
        closeLabel={t("a11y.dialogClose")}
        footer={
          <>
            <SecondaryButton icon="log-out" onClick={() => void account.signOut()}>
              {t("account.signOut")}
            </SecondaryButton>
            <PrimaryButton onClick={onClose}>{t("action.close")}</PrimaryButton>
          </>
        }
      >
        <div className="vq-account vq-dialog-form">
          <p role="status">{t("account.signedInAs", { email: snapshot.profile.email })}</p>
          <p className="vq-muted">
            {t(snapshot.tokenKept === "keyring" ? "account.keptInKeyring" : "account.noKeyring")}
          </p>
        </div>
      </DialogFrame>
    );
  }

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (busy) return;
    if (mode === "signIn") void run(() => account.signIn(email, password));
    else if (mode === "signUp") void run(() => account.signUp(email, password));
    else if (mode === "code") void run(() => account.verify(email, code.trim()));
    else void run(() => account.requestPasswordReset(email), "account.resetSent");
  };
  const primary = {
    signIn: "account.signIn",
    signUp: "account.signUp",
    code: "account.verify",
    reset: "account.sendReset",
  }[mode];

  return (
    <DialogFrame
      title={t(`account.title.${mode}`)}
      onClose={onClose}
      closeLabel={t("a11y.dialogClose")}
      footer={
        <>
          <SecondaryButton onClick={onClose}>{t("action.cancel")}</SecondaryButton>
          <PrimaryButton type="submit" form="vq-account-form" disabled={busy}>
            {t(primary)}
          </PrimaryButton>
        </>
      }
    >
      <form id="vq-account-form" className="vq-account vq-dialog-form" onSubmit={submit}>
        {mode === "code" ? (
          <Field label={t("account.code")} help={t("account.code.help", { email })}>
            {({ id, describedBy }) => (
              <input
                id={id}
                aria-describedby={describedBy}
                inputMode="numeric"
                autoComplete="one-time-code"
                maxLength={6}
                value={code}
                onChange={(e) => setCode(e.target.value)}
              />
            )}
          </Field>
        ) : (
          <Field label={t("account.email")}>
            {({ id }) => (
              <input
                id={id}
                type="email"
                autoComplete="email"
                value={email}
                onChange={(e) => setEmail(e.target.value)}
              />
            )}
          </Field>
        )}
        {(mode === "signIn" || mode === "signUp") && (
          <Field label={t("account.password")} help={mode === "signUp" ? t("account.password.help") : undefined}>
            {({ id, describedBy }) => (
              <input
                id={id}
                type="password"
                aria-describedby={describedBy}
                autoComplete={mode === "signUp" ? "new-password" : "current-password"}
                value={password}
                onChange={(e) => setPassword(e.target.value)}
              />
            )}
          </Field>
        )}
        {note && (
          <p role={note.alert ? "alert" : "status"} className={note.alert ? "vq-field__error" : "vq-muted"}>
            {t(note.key)}
          </p>
        )}
        <div className="vq-account__links">
          {mode === "signIn" && (
            <>
              <SecondaryButton onClick={() => switchTo("signUp")}>{t("account.toSignUp")}</SecondaryButton>
              <SecondaryButton onClick={() => switchTo("reset")}>{t("account.forgot")}</SecondaryButton>
            </>
          )}
          {mode === "code" && (
            <SecondaryButton
              disabled={busy}
              onClick={() => void run(() => account.resendCode(email), "account.resent")}
            >
              {t("account.resend")}
            </SecondaryButton>
          )}
          {mode !== "signIn" && (
            <SecondaryButton onClick={() => switchTo("signIn")}>{t("account.toSignIn")}</SecondaryButton>
          )}
        </div>
      </form>
    </DialogFrame>
  );
}
