// The report form's fields and switches, and the check before anything is sent.
import { useRef, useState } from "react";
import { useCore } from "../../shell/core";
import type { ReportType } from "../../shell/support";
import { acceptableEmail, type ReportParams } from "./model";

export interface ReportForm {
  readonly type: ReportType;
  readonly setType: (type: ReportType) => void;
  readonly title: string;
  readonly setTitle: (title: string) => void;
  readonly description: string;
  readonly setDescription: (text: string) => void;
  /** The account's address, the email field's first value. */
  readonly accountEmail: string;
  readonly email: string;
  readonly setEmail: (email: string) => void;
  readonly includeLog: boolean;
  readonly setIncludeLog: (on: boolean) => void;
  readonly includeError: boolean;
  readonly setIncludeError: (on: boolean) => void;
  readonly includeChart: boolean;
  readonly setIncludeChart: (on: boolean) => void;
  readonly includePhotos: boolean;
  readonly setIncludePhotos: (on: boolean) => void;
  readonly includeScreenshot: boolean;
  readonly setIncludeScreenshot: (on: boolean) => void;
  /** The fields' error marks. */
  readonly marks: { readonly description?: string; readonly email?: string };
  readonly setMarks: (change: (now: ReportForm["marks"]) => ReportForm["marks"]) => void;
  readonly descriptionField: React.RefObject<HTMLTextAreaElement>;
  /** Marks what stops the report being sent (an empty description, an address that is no address); true when nothing does. */
  readonly checked: () => boolean;
}

export function useReportForm(params: ReportParams): ReportForm {
  const { t, account } = useCore();
  const isCrash = params.crash !== null;
  const [type, setType] = useState<ReportType>(isCrash ? "bug" : params.type);
  const [title, setTitle] = useState("");
  const [description, setDescription] = useState(params.prefill);
  const accountEmail = useRef(account.getSnapshot().profile?.email ?? "").current;
  const [email, setEmail] = useState(accountEmail);
  const [includeLog, setIncludeLog] = useState(true);
  const [includeError, setIncludeError] = useState(true);
  const [includeChart, setIncludeChart] = useState(false);
  const [includePhotos, setIncludePhotos] = useState(false);
  const [includeScreenshot, setIncludeScreenshot] = useState(false);
  const [marks, setMarks] = useState<ReportForm["marks"]>({});
  const descriptionField = useRef<HTMLTextAreaElement>(null);
  const checked = (): boolean => {
    if (!isCrash && description.trim() === "") {
      setMarks({ description: t(type === "bug" ? "report.whatRequired" : "feedback.whatRequired") });
      descriptionField.current?.focus();
      return false;
    }
    if (!acceptableEmail(email)) {
      setMarks({ email: t("report.email.invalid") });
      return false;
    }
    setMarks({});
    return true;
  };
  return {
    ...{ type, setType, title, setTitle, description, setDescription, accountEmail, email, setEmail },
    ...{ includeLog, setIncludeLog, includeError, setIncludeError, includeChart, setIncludeChart },
    ...{ includePhotos, setIncludePhotos, includeScreenshot, setIncludeScreenshot },
    ...{ marks, setMarks, descriptionField, checked },
  };
}
