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
        <translation>Kein Empfänger: Geben Sie eine Nummer ein oder wählen Sie einen Kontakt.</translation>
    </message>
    <message>
        <source>enter.</source>
        <translation>Gestartet.</translation>
    </message>
    <message>
        <source>A SMS is sent by Velloro SMS.</source>
        <translation>Eine SMS wurde von Velloro SMS gesendet.</translation>
    </message>
</context>
</TS>
