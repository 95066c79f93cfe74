<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_US">
<context>
    <name>Velloro</name>
    <message>
        <source>Sending List</source>
        <translation>Sendeliste</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Sending History</source>
        <translation>Sendeverlauf</translation>
    </message>
    <message>
        <source>Add SMS</source>
        <translation>SMS hinzufügen</translation>
    </message>
    <message>
        <source>SMS Details</source>
        <translation>SMS-Details</translation>
    </message>
    <message>
        <source>Set Date &amp; Time</source>
        <translation>Datum &amp; Uhrzeit</translation>
    </message>
    <message>
        <source>Enter Your SMS content Here</source>
        <translation>Geben Sie hier Ihren SMS-Text ein</translation>
    </message>
    <message>
        <source>A SMS is sent to:</source>
        <translation>Eine SMS wurde gesendet an:</translation>
    </message>
    <message>
        <source>View Details</source>
        <translation>Details anzeigen</translation>
    </message>
    <message>
        <source>No recipient: enter a number or pick a contact.</source>
        <translation>Kein Empfänger: Nummer oder Kontakt angeben.</translation>
    </message>
    <message>
        <source>enter.</source>
        <translation>Gestartet.</translation>
    </message>
    <message>
        <source>A SMS is sent by Velloro SMS.</source>
        <translation>Eine SMS wurde von Velloro SMS gesendet.</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Sichern</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>All Contacts</source>
        <translation>Alle Kontakte</translation>
    </message>
    <message>
        <source>No Contacts</source>
        <translation>Keine Kontakte</translation>
    </message>
    <message>
        <source>No Name</source>
        <translation>Kein Name</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>No phone numbers</source>
        <translation>Keine Telefonnummern</translation>
    </message>
    <message>
        <source>No details</source>
        <translation>Keine Angaben</translation>
    </message>
    <message>
        <source>first</source>
        <translation>Vorname</translation>
    </message>
    <message>
        <source>last</source>
        <translation>Nachname</translation>
    </message>
    <message>
        <source>middle</source>
        <translation>zweiter Vorname</translation>
    </message>
    <message>
        <source>prefix</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>suffix</source>
        <translation>Namenszusatz</translation>
    </message>
    <message>
        <source>nickname</source>
        <translation>Spitzname</translation>
    </message>
    <message>
        <source>company</source>
        <translation>Firma</translation>
    </message>
    <message>
        <source>name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>mobile</source>
        <translation>mobil</translation>
    </message>
    <message>
        <source>main</source>
        <translation>Hauptnummer</translation>
    </message>
    <message>
        <source>home fax</source>
        <translation>Fax privat</translation>
    </message>
    <message>
        <source>work fax</source>
        <translation>Fax geschäftlich</translation>
    </message>
    <message>
        <source>other fax</source>
        <translation>weiteres Fax</translation>
    </message>
    <message>
        <source>pager</source>
        <translation>Pager</translation>
    </message>
    <message>
        <source>home</source>
        <translation>privat</translation>
    </message>
    <message>
        <source>work</source>
        <translation>geschäftlich</translation>
    </message>
    <message>
        <source>other</source>
        <translation>andere</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>Telefonnummer</translation>
    </message>
    <message>
        <source>Contacts</source>
        <translation>Kontakte</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Send date</source>
        <translation>Sendedatum</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Uhrzeit</translation>
    </message>
    <message>
        <source>Set Time</source>
        <translation>Uhrzeit</translation>
    </message>
    <message>
        <source>Set a send time that is still to come.</source>
        <translation>Wählen Sie eine künftige Sendezeit.</translation>
    </message>
    <message>
        <source>Enter a number or pick a contact.</source>
        <translation>Nummer oder Kontakt angeben.</translation>
    </message>
    <message>
        <source>The message could not be saved.</source>
        <translation>Die Nachricht konnte nicht gesichert werden.</translation>
    </message>
    <message>
        <source>This message is no longer waiting to be sent.</source>
        <translation>Diese Nachricht wartet nicht mehr auf den Versand.</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>space</source>
        <translation>Leerzeichen</translation>
    </message>
    <message>
        <source>return</source>
        <translation>Return</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Home-Taste</translation>
    </message>
    <message>
        <source>&amp;Device</source>
        <translation>&amp;Gerät</translation>
    </message>
    <message>
        <source>&amp;Home</source>
        <translation>&amp;Home-Taste</translation>
    </message>
    <message>
        <source>Simulate &amp;Memory Warning</source>
        <translation>Speicherwarnung &amp;simulieren</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
</context>
</TS>
